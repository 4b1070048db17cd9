/*
 * Installs one filter, owned by the dialog, on each button present at the time of the call. An
 * unambiguous shortcut on an enabled button gives that button the focus when its policy allows,
 * clicks it at once and consumes the event.
 */
#include "dialogs/access_keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>

namespace {

class TAccessKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Other events, ambiguous shortcuts and disabled buttons pass on to Qt's own handling.
        if (button == nullptr || event->type() != QEvent::Shortcut ||
            static_cast<QShortcutEvent*>(event)->isAmbiguous() || !button->isEnabled()) {
            return false;
        }
        if (button->focusPolicy() != Qt::NoFocus) {
            button->setFocus(Qt::ShortcutFocusReason);
        }
        button->click();
        return true;
    }
};

} // namespace

void ClickAccessKeysAtOnce(QWidget& dialog) {
    auto* filter = new TAccessKeyFilter(&dialog);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        button->installEventFilter(filter);
    }
}
