#include "search/replace_commands.h"

#include "core/block_actions.h"
#include "core/editor_state.h"
#include "i18n/language.h"
#include "marks/mark_batch.h"
#include "platform/clock.h"
#include "platform/dialog_host.h"
#include "platform/host.h"
#include "search/find_form_data.h"
#include "search/find_pattern.h"
#include "search/run_figures.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The hits of one pass, one bit per document position.
class THitBits {
public:
    THitBits(const TByteDocument& d, std::int64_t size) {
        const auto words = static_cast<std::size_t>(size / 64 + 1);
        d.CheckAllocation(words * sizeof(std::uint64_t));
        Words.assign(words, 0);
    }
    void Set(std::int64_t p) {
        Words[static_cast<std::size_t>(p >> 6)] |= std::uint64_t{1} << (p & 63);
    }
    // Calls f(position) for the set positions of [from, to), ascending or descending, until f
    // answers false.
    template <class F> void Ascending(std::int64_t from, std::int64_t to, F f) const {
        for (std::int64_t w = from >> 6; w <= (to - 1) >> 6 && from < to; ++w) {
            std::uint64_t bits = Words[static_cast<std::size_t>(w)];
            while (bits != 0) {
                const std::int64_t p = w * 64 + std::countr_zero(bits);
                bits &= bits - 1;
                if (p >= from && p < to && !f(p)) {
                    return;
                }
            }
        }
    }
    template <class F> void Descending(std::int64_t from, std::int64_t to, F f) const {
        for (std::int64_t w = (to - 1) >> 6; w >= (from >> 6) && from < to; --w) {
            std::uint64_t bits = Words[static_cast<std::size_t>(w)];
            while (bits != 0) {
                const int top = 63 - std::countl_zero(bits);
                const std::int64_t p = w * 64 + top;
                bits &= ~(std::uint64_t{1} << top);
                if (p >= from && p < to && !f(p)) {
                    return;
                }
            }
        }
    }

private:
    std::vector<std::uint64_t> Words;
};

// The most positions find and mark assigns codes to at once.
constexpr std::int64_t MarkBlock = 64 * 1024;

// One run of Replace or Find and mark, from the dialog's closing to its end.
class TRun {
public:
    TRun(TEditorState& s, const TFindFormData& form, TClock& clock, bool replace, bool allMode)
        : S(s), Clock(clock), Replace(replace), AllMode(allMode), Pattern(form.FindData.Bytes),
          Replacement(form.ReplaceData.Bytes), L(static_cast<std::int64_t>(Pattern.size())),
          R(static_cast<std::int64_t>(Replacement.size())), Fold(!form.CaseCB), Code(form.MarkCode),
          Prompting(form.ConfirmCB), Backward(form.DirectionUpRB) {
        Group = S.NextGroup();
        Area = S.Geo.InCharArea(S.Geo.CursorColumn);
        if (form.BeginCursorRB) {
            Start = S.Geo.CursorByteIndex();
        } else {
            Start = Backward ? S.Doc.Size() - 1 : 0;
        }
        Start0 = Start;
    }

    void Execute() {
        if (!Prompted()) {
            if (Replace) {
                ReplaceWithoutPrompts();
            } else {
                MarkWithoutPrompts();
            }
        }
        Finish();
    }

private:
    std::int64_t Find(std::int64_t start) const {
        return FindInDocument(S.Doc, Pattern.data(), L, start, Backward, Fold);
    }
    // Calls f(hit) for the hits the run finds from start on while the document stays as it is,
    // each search starting behind the previous hit, until f answers false.
    template <class F> void FindEach(std::int64_t start, F f) const {
        FindEachInDocument(S.Doc, Pattern.data(), L, start, Backward, Fold, f);
    }
    bool InCharAreaNow() const { return S.Geo.InCharArea(S.Geo.CursorColumn); }
    std::int64_t NextStart(std::int64_t hit, bool replaced) const {
        if (Backward) {
            return hit - L;
        }
        return hit + (replaced ? R : L);
    }
    bool WouldBeTooLarge(std::int64_t size) const { return size + R - L > TByteDocument::MaxSize; }
    void ShowTooLarge() { ShowMemoryError(S, MemoryText::FailedDe, MemoryText::FailedEn); }

    // The hits asked about one by one. Answers whether the run is over; when All was answered,
    // the hit just asked about is left for the run without prompts (Start still finds it).
    bool Prompted() {
        while (Prompting) {
            const std::int64_t hit = Find(Start);
            if (hit < 0) {
                return true;
            }
            ++Hits;
            LastHit = hit;
            S.Geo.SetCursorToByte(static_cast<std::int32_t>(hit), InCharAreaNow(), true);
            const int answer = Ask();
            if (answer == mrAll) {
                Prompting = false;
                AllMode = true;
                --Hits; // counted again when the run without prompts finds it
                return false;
            }
            if (answer != mrYes && answer != mrNo) {
                return true; // Cancel, or the box was closed
            }
            const bool done = answer == mrYes;
            if (done && !DoPromptedHit(hit)) {
                return true;
            }
            Start = NextStart(hit, done && Replace);
            if (!AllMode) {
                return true;
            }
        }
        return false;
    }

    int Ask() {
        const TScreenPlace screen = S.Host.ScreenPlace();
        const TGridGeometry& g = S.Geo;
        const int lineTop = screen.ViewTop + (g.CursorLine - g.TopLine) * g.LineHeight;
        const TPromptPlace place = PromptPlace(lineTop, screen.ScreenWidth, screen.ScreenHeight);
        const char* question = Replace ? Tr(S.Language, "Ersetzen?", "Replace?")
                                       : Tr(S.Language, "Markieren?", "Mark?");
        return S.Host.MessageDialogPos(question, TMsgDlgType::Confirmation, mbYesNoCancelAll, 0,
                                       place.X, place.Y);
    }

    // Does a hit the user said yes to; false when the run must end.
    bool DoPromptedHit(std::int64_t hit) {
        const auto p = static_cast<std::int32_t>(hit);
        if (!Replace) {
            for (std::int32_t i = p; i < p + L; ++i) {
                if (S.Doc.MarkAt(i) != Code) {
                    Recorded = true;
                    if (!S.Actions.AddAction(
                            std::make_unique<TMarkAction>(akMark, Group, i, Area, Code), true)) {
                        return false; // the mark took memory that was not there
                    }
                }
            }
            return true;
        }
        if (WouldBeTooLarge(S.Doc.Size())) {
            ShowTooLarge();
            return false;
        }
        auto action = std::make_unique<TReplaceAction>(S, akReplace, Group, p, Area,
                                                       static_cast<std::int32_t>(L), Replacement);
        Recorded = true;
        return S.Actions.AddAction(std::move(action), true);
    }

    void ShowProgress(std::int64_t hit, std::int64_t size) {
        const std::int64_t end = Backward ? 0 : size - 1;
        const std::int64_t p = ProgressPercent(hit, Start0, end, Backward);
        if (p >= 0 && p != LastPercent) {
            S.Host.ShowProgress(std::to_string(p) + "%");
            LastPercent = p;
        }
    }

    // Marking changes no byte, so the hits are those of one walk over the document. Forward,
    // the hits of up to MarkBlock bytes are marked together, with one assignment of their codes
    // (the others as they are), which records the changes in the order marking hit by hit
    // would; backward, where that order runs against the positions, hit by hit. When a mark
    // needs memory that is not there, the batch stops and so does the run: what it marked before
    // stays, as its step in the history.
    void MarkWithoutPrompts() {
        TMarkBatch batch(S, akMark, Group, Area);
        // An assignment whose marks cannot be had changes nothing and stops the run.
        const auto assign = [&](std::int64_t from, const std::uint8_t* codes, std::int64_t n) {
            return batch.Assign(static_cast<std::int32_t>(from), codes,
                                static_cast<std::int32_t>(n));
        };
        if (Backward) {
            const std::vector<std::uint8_t> codes(static_cast<std::size_t>(L), Code);
            FindEach(Start, [&](std::int64_t hit) {
                ++Hits;
                LastHit = hit;
                const std::int64_t before = batch.Count();
                if (!assign(hit, codes.data(), L)) {
                    return false;
                }
                if (batch.Count() != before) {
                    ShowProgress(hit, S.Doc.Size());
                }
                return AllMode;
            });
        } else {
            std::vector<std::int64_t> hits;
            std::vector<std::uint8_t> codes;
            // Marks the hits gathered; false when the memory for their marks was refused.
            const auto mark = [&]() {
                if (hits.empty()) {
                    return true;
                }
                const std::int64_t from = hits.front();
                const std::int64_t n = hits.back() + L - from;
                codes.resize(static_cast<std::size_t>(n));
                S.Doc.CopyOut(from, n, nullptr, codes.data());
                for (const std::int64_t hit : hits) {
                    ++Hits;
                    LastHit = hit;
                    const auto at = codes.begin() + (hit - from);
                    if (std::any_of(at, at + L, [this](std::uint8_t c) { return c != Code; })) {
                        std::fill(at, at + L, Code);
                        ShowProgress(hit, S.Doc.Size());
                    }
                }
                hits.clear();
                return assign(from, codes.data(), n);
            };
            FindEach(Start, [&](std::int64_t hit) {
                if (!hits.empty() && hit + L - hits.front() > MarkBlock && !mark()) {
                    return false;
                }
                hits.push_back(hit);
                return AllMode;
            });
            mark();
        }
        Recorded = Recorded || batch.Count() > 0;
        batch.Commit();
        if (batch.Failed()) {
            ShowMemoryError(S, MemoryText::FailedDe, MemoryText::FailedEn);
        }
    }

    enum class TStop { Done, Question, TooLarge };

    // The replacements without prompts, in passes over the document: a pass finds its hits in
    // the document as it stands, walks them as the hit-by-hit loop would (counting, the
    // estimate, the progress), and then makes all replacements it walked in one move. Only the
    // estimate question (asked at most once) needs a second pass: the document must show the
    // replacements made so far when it is asked.
    void ReplaceWithoutPrompts() {
        for (;;) {
            std::unique_ptr<THitBits> bits;
            try {
                bits = std::make_unique<THitBits>(S.Doc, S.Doc.Size());
            } catch (const std::bad_alloc&) {
                FailPass();
                return;
            }
            std::int64_t found = 0;
            FindEach(Start, [&](std::int64_t hit) {
                bits->Set(hit);
                ++found;
                return true;
            });
            if (found == 0) {
                return;
            }
            const TStop stop = WalkPass(*bits, found);
            if (!ApplyPass(*bits)) {
                return;
            }
            if (stop == TStop::TooLarge) {
                ShowTooLarge();
                return;
            }
            if (stop == TStop::Done || !AskEstimate()) {
                return;
            }
            Start = LastHit; // the hit asked about is found again first
            --Hits;
        }
    }

    // Walks the hits of a pass in run order; the replacements walked are Walked of them.
    TStop WalkPass(const THitBits& bits, std::int64_t found) {
        const std::int64_t delta = R - L;
        std::int64_t size = S.Doc.Size();
        Walked = 0;
        Newest.Clear();
        TStop stop = TStop::Done;
        // Answers whether the walk goes on.
        const auto visit = [&](std::int64_t source) {
            ++Hits;
            const std::int64_t hit = Backward ? source : source + Walked * delta;
            LastHit = hit;
            if (!EstimateAsked) {
                if (!Counted) { // the first hit without prompts: the pass found all ahead
                    Ahead = found;
                    CountedAt = Hits;
                    CountedTick = Clock.TickCount();
                    Counted = true;
                }
                const std::int64_t minutes =
                    EstimateMinutes(Hits - CountedAt, Ahead, Clock.TickCount() - CountedTick);
                if (minutes > 1) {
                    EstimateMinutesShown = minutes;
                    stop = TStop::Question;
                    return false;
                }
            }
            if (WouldBeTooLarge(size)) {
                stop = TStop::TooLarge;
                return false;
            }
            size += delta;
            ++Walked;
            Newest.Push({source, hit});
            ShowProgress(hit, size);
            return AllMode;
        };
        if (Backward) {
            bits.Descending(0, S.Doc.Size(), visit);
        } else {
            bits.Ascending(0, S.Doc.Size(), visit);
        }
        return stop;
    }

    // Makes the walked replacements and records them; false when the memory could not be had
    // (then nothing changed, the user was told and the history is forgotten).
    bool ApplyPass(const THitBits& bits) {
        if (Walked == 0) {
            return true;
        }
        // The walked hits are the first ones in run order: below the first one not walked
        // forward, above it backward.
        const std::int64_t last = Newest.Back().Source;
        const std::int64_t from = Backward ? last : 0;
        const std::int64_t to = Backward ? S.Doc.Size() : last + 1;
        TActions& history = S.Actions;
        try {
            const auto survivors = static_cast<std::size_t>(history.BatchSurvivors(Walked));
            std::vector<std::unique_ptr<TAction>> newest;
            newest.reserve(survivors);
            for (std::size_t k = Newest.Size() - survivors; k < Newest.Size(); ++k) {
                const TWalked& w = Newest.At(k);
                newest.push_back(
                    TReplaceAction::MakeDone(S.Doc, Group, static_cast<std::int32_t>(w.Hit), Area,
                                             w.Source, static_cast<std::int32_t>(L), Replacement));
            }
            S.Doc.ExchangeRuns(
                [&](const auto& f) {
                    std::int64_t i = 0;
                    bits.Ascending(from, to, [&](std::int64_t p) {
                        f(i++, p);
                        return true;
                    });
                },
                Walked, L, R, [&](std::int64_t) { return Replacement.data(); });
            S.Doc.CountChanges(static_cast<std::int32_t>(Walked));
            history.AddDoneBatch(Walked, std::move(newest));
        } catch (const std::bad_alloc&) {
            FailPass();
            return false;
        }
        Recorded = true;
        return true;
    }

    void FailPass() {
        S.Host.RequestRelayout();
        ShowMemoryError(S, MemoryText::ReplaceFailedDe, MemoryText::ReplaceFailedEn);
        S.Actions.Forget();
    }

    // The question of a long run, at the hit it came up at; whether to go on.
    bool AskEstimate() {
        S.Host.RequestRelayout();
        S.Geo.SetCursorToByte(static_cast<std::int32_t>(LastHit), InCharAreaNow(), true);
        std::string text;
        if (EstimateMinutesShown >= 60) {
            text =
                Tr(S.Language, "Geschätzte Zeit für diese Operation: Mehrere Stunden. Fortfahren?",
                   "Estimated time for this operation: Several hours. Continue?");
        } else {
            const std::string m = std::to_string(EstimateMinutesShown);
            text = S.Language == LangGerman
                       ? "Geschätzte Zeit für diese Operation: " + m + " min. Fortfahren?"
                       : "Estimated time for this operation: " + m + " min. Continue?";
        }
        EstimateAsked = true;
        return S.Host.MessageDialog(text, TMsgDlgType::Warning, mbYesNoCancel, 0) == mrYes;
    }

    void Finish() {
        if (Hits > 0) {
            if (Replace) {
                S.Host.RequestRelayout();
            }
            S.Geo.SetCursorToByte(static_cast<std::int32_t>(LastHit), InCharAreaNow(), true);
        } else {
            S.Host.Beep();
        }
        if (!Prompting) {
            if (Recorded) {
                S.Actions.UpdateView();
            }
            S.Host.ShowProgress("");
        }
    }

    // A walked replacement: enough to make its action if the history keeps it.
    struct TWalked {
        std::int64_t Source; // in the document the pass found it in
        std::int64_t Hit;    // where the loop would have replaced it
    };

    TEditorState& S;
    TClock& Clock;
    const bool Replace;
    bool AllMode;
    const std::vector<std::uint8_t> Pattern;
    const std::vector<std::uint8_t> Replacement;
    const std::int64_t L;
    const std::int64_t R;
    const bool Fold;
    const std::uint8_t Code;
    bool Prompting;
    const bool Backward;
    bool Area = false;
    std::int32_t Group = 0;
    std::int64_t Start = 0;
    std::int64_t Start0 = 0;
    std::int64_t Hits = 0;
    std::int64_t LastHit = -1;
    std::int64_t LastPercent = 0;
    bool Recorded = false;
    // The time estimate of a replace run.
    bool EstimateAsked = false;
    bool Counted = false;
    std::int64_t Ahead = 0;
    std::int64_t CountedAt = 0;
    std::int64_t CountedTick = 0;
    std::int64_t EstimateMinutesShown = 0;
    // The pass being walked.
    std::int64_t Walked = 0;
    TNewestOfBatch<TWalked> Newest;
};

} // namespace

void TReplaceCommands::Run(bool replace) {
    Form.ReplaceMode = replace;
    Form.MarkMode = !replace;
    const int result = Dialogs.ExecuteFindForm(Form);
    if (result == frOk || result == frAll) {
        TRun(S, Form, Clock, replace, result == frAll).Execute();
    }
    S.Host.RefreshCommandState();
}

void TReplaceCommands::ReplaceMainMenuItemClick() {
    Run(true);
}

void TReplaceCommands::FindAndMarkMainMenuItemClick() {
    Run(false);
}
