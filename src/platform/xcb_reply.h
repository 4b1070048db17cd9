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
// went away in between answers. The error is taken by reference: called as
// Take(xcb_..._reply(c, cookie, &error), error), a copy could be made before the reply function
// has set it, and the error would never be freed.
template <typename T> TReply<T> Take(T* reply, xcb_generic_error_t*& error) {
    std::free(error);
    error = nullptr;
    return TReply<T>(reply);
}
