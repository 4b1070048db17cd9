#pragma once

#include <QStyledItemDelegate>

// Every line of a list exactly as high as asked, as close together as the grid's lines, whatever
// the font's own leading.
class TFixedLineDelegate : public QStyledItemDelegate {
public:
    TFixedLineDelegate(int lineHeight, QObject* parent)
        : QStyledItemDelegate(parent), LineHeight(lineHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), LineHeight};
    }

private:
    int LineHeight;
};
