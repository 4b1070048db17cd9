#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Replies of the X server, freed as xcb wants them freed.
struct TXcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TReply = std::unique_ptr<T, TXcbFree>;

// Takes a reply and drops the error that comes instead of one, as a request about a window that
// went away in between answers.
template <typename T> TReply<T> Take(T* reply, xcb_generic_error_t* error) {
    std::free(error);
    return TReply<T>(reply);
}
