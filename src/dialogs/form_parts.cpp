/*
 * Builds the pieces that the goto, insert-bytes and find dialogs share: captions set by object
 * name, bare labels, clear buttons, and two groups of linked fields, TNumberPair over a TIntData
 * and TSequenceFields over a TBytesData. Each Build puts every edit inside its own sunken frame
 * and names each widget from a kind and a suffix, so that SetFormCaptions and the forms can find
 * them with findChild. It also registers the edits with the data object. The forms' data outlives
 * their widgets, so each form calls the matching Detach in its destructor.
 */
#include "dialogs/form_parts.h"

#include "core/grid_geometry.h"
#include "dialogs/bytes_edit.h"
#include "dialogs/int_edit.h"
#include "i18n/language.h"
#include "widgets/glyphs/tool_bar_glyphs.h"
#include "widgets/speed_button.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>

// Each caption is looked up by object name, first as a label and then as a button. A name that
// matches neither is skipped without notice. A label is resized after its text changes because
// MakeFormLabel places it with no size of its own.
void SetFormCaptions(QWidget& form, std::span<const TFormCaption> captions, int language) {
    for (const TFormCaption& c : captions) {
        const QString text = QString::fromUtf8(Tr(language, c.German, c.English));
        if (auto* label = form.findChild<QLabel*>(QLatin1String(c.Name))) {
            label->setText(text);
            label->adjustSize();
        } else if (auto* button = form.findChild<QAbstractButton*>(QLatin1String(c.Name))) {
            button->setText(text);
        }
    }
}

// The label gets only a name and a position here, with no text and no size. The goto and
// insert-bytes forms supply both through SetFormCaptions each time they are shown.
QLabel* MakeFormLabel(QWidget& parent, const char* name, int x, int y) {
    auto* label = new QLabel(&parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    return label;
}

TModernSpeedButton* MakeClearButton(QWidget& parent, const char* name, const QWidget& frame,
                                    int charWidth) {
    constexpr int width = 28;
    constexpr int height = 22;
    auto* button = new TModernSpeedButton(&parent);
    button->setObjectName(QLatin1String(name));
    button->SetGlyph(ToolBarGlyph(button->objectName()));
    // Example: a frame at x 57 that is 100 wide, at y 29 and 24 high, with charWidth 8, puts the
    // button at x 57+100+8 = 165 and y 29+12-11 = 30.
    button->setGeometry(frame.x() + frame.width() + charWidth,
                        frame.y() + frame.height() / 2 - height / 2, width, height);
    return button;
}

void TNumberPair::Build(QWidget& parent, TEntryEnvironment& env, TIntData& data, QPoint hexAt,
                        QPoint decAt, QLabel& hexLabel, QLabel& decLabel, const void* sender) {
    HexEdit = new THexIntEdit(env);
    DecEdit = new TDecIntEdit(env);
    // Both fields take the hex field's client size, so the two frames come out the same size.
    const QSize client = THexIntEdit::ClientSizeFor(env.Geo);
    const auto host = [&](THexIntEdit* edit, const char* kind, QPoint at, QLabel& label) {
        auto* frame = new QFrame(&parent);
        frame->setObjectName(QLatin1String(kind) + QStringLiteral("Panel"));
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        const int border = frame->frameWidth();
        // The frame closes around the field.
        frame->setGeometry(at.x(), at.y(), client.width() + 2 * border,
                           client.height() + 2 * border);
        edit->setObjectName(QLatin1String(kind) + QStringLiteral("Edit"));
        edit->setParent(frame);
        edit->setGeometry(border, border, client.width(), client.height());
        edit->SetIntData(&data);
        label.setBuddy(edit);
        return frame;
    };
    HexPanel = host(HexEdit, "Hex", hexAt, hexLabel);
    DecPanel = host(DecEdit, "Dec", decAt, decLabel);
    // Each edit hears the other's changes through its own slot. This leaves OnChange3 free for the
    // owning form, and the insert-bytes form uses it to update OK.
    data.OnChange1 = [dec = DecEdit](const void* s) { dec->DataChanged(s); };
    data.OnChange2 = [hex = HexEdit](const void* s) { hex->DataChanged(s); };

    ClearHexSB = MakeClearButton(parent, "ClearHexSB", *HexPanel, env.Geo.CharWidth);
    ClearDecSB = MakeClearButton(parent, "ClearDecSB", *DecPanel, env.Geo.CharWidth);
    // These lambdas capture this and data by reference. The pair must therefore stay where it was
    // built, and the data must outlive the buttons. Using the parent as context ends the
    // connections together with the form.
    QObject::connect(ClearHexSB, &TModernSpeedButton::Clicked, &parent,
                     [this, &data, sender] { Clear(data, sender, HexEdit); });
    QObject::connect(ClearDecSB, &TModernSpeedButton::Clicked, &parent,
                     [this, &data, sender] { Clear(data, sender, DecEdit); });

    HexEdit->ArrowDownControl = DecEdit;
    DecEdit->ArrowUpControl = HexEdit;
}

void TNumberPair::Detach(TIntData& data) {
    data.OnChange1 = nullptr;
    data.OnChange2 = nullptr;
}

void TNumberPair::Clear(TIntData& data, const void* sender, QWidget* field) {
    data.SetValue(0, sender);
    // The static_cast lets one loop serve both edits. It compiles because TDecIntEdit derives from
    // THexIntEdit, as the call to host with DecEdit already requires.
    for (THexIntEdit* edit : {HexEdit, static_cast<THexIntEdit*>(DecEdit)}) {
        // A value that was 0 already calls no listener, yet typed zeros ("000") still go.
        edit->DataChanged(sender);
        edit->Field().SetCursorPos(0);
        edit->DoUpdate();
    }
    // The focus goes to the field beside the clicked button, not always to the hex one.
    field->setFocus(Qt::OtherFocusReason);
}

void TSequenceFields::Build(QWidget& parent, TEntryEnvironment& env, TBytesData& data,
                            const TSequenceLayout& layout) {
    Panel = &parent;
    Hex = new THexDataEdit(env);
    Dec = new TDecDataEdit(env);
    Char = new TCharDataEdit(env);
    THexDataEdit* const edits[] = {Hex, Dec, Char};
    const char* const kinds[] = {"Hex", "Dec", "Char"};
    // Example: a LineHeight of 20 gives fields 19 pixels high, inside frames 19 + 2 × border high.
    const int fieldHeight = env.Geo.LineHeight - 1;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto name = [&](const char* before, const char* after) {
            // Example: with Suffix "F" and k = 0, name("", "Edit") gives HexFEdit and
            // name("Clear", "SB") gives ClearHexFSB.
            return QByteArray(before) + kinds[k] + layout.Suffix + after;
        };
        auto* frame = new QFrame(&parent);
        frame->setObjectName(QLatin1String(name("", "Panel")));
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        const int border = frame->frameWidth();
        // The field is one grid line high and the frame closes around it.
        const QPoint at = layout.Frames[k];
        frame->setGeometry(at.x(), at.y(), layout.FrameWidth, fieldHeight + 2 * border);
        frame->setFixedHeight(frame->height());
        THexDataEdit* edit = edits[k];
        edit->setObjectName(QLatin1String(name("", "Edit")));
        edit->setParent(frame);
        edit->BytesData = &data;
        // The edit fills the frame inside its border on every side.
        edit->setGeometry(border, border, layout.FrameWidth - 2 * border, fieldHeight);
        Frames[k] = frame;

        const QPoint labelAt = layout.Labels[k];
        QLabel* label =
            MakeFormLabel(parent, name("", "Label").constData(), labelAt.x(), labelAt.y());
        label->setBuddy(edit);
        // With LabelWidth 0 the label keeps no size of its own, and SetFormCaptions later sizes it
        // to its caption.
        if (layout.LabelWidth > 0) {
            label->resize(layout.LabelWidth, frame->height());
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }

        Clear[k] =
            MakeClearButton(parent, name("Clear", "SB").constData(), *frame, env.Geo.CharWidth);
        // The lambda captures only the data and this edit, not this struct. The button therefore
        // keeps working even when the TSequenceFields was a local that has since gone.
        QObject::connect(Clear[k], &TModernSpeedButton::Clicked, &parent, [&data, edit] {
            data.Clear();
            edit->setFocus(Qt::OtherFocusReason);
        });
    }
    // Down moves from Hex to Dec to Char and Up moves back; Hex has no Up link and Char no Down
    // link.
    Hex->ArrowDownControl = Dec;
    Dec->ArrowUpControl = Hex;
    Dec->ArrowDownControl = Char;
    Char->ArrowUpControl = Dec;
    // The data keeps these three pointers until Detach clears them.
    data.HexDataEdit = Hex;
    data.DecDataEdit = Dec;
    data.CharDataEdit = Char;
}

void TSequenceFields::Detach(TBytesData& data) {
    data.HexDataEdit = nullptr;
    data.DecDataEdit = nullptr;
    data.CharDataEdit = nullptr;
}
