#pragma once

class QWidget;

// Makes the access keys (Alt+letter) of every button under dialog click at once. Qt animates such
// a click and lands it a moment later, so a key typed right behind it (Return, say) would act
// before the box it toggled: typed ahead, the keys must act in the order they were typed.
void ClickAccessKeysAtOnce(QWidget& dialog);
