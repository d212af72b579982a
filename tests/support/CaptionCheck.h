#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

// The captions of a shown window that the user cannot read whole: a label, option or frame title
// narrower than its text needs (a label that wraps its words: lower than its lines need, or narrower
// than its longest word), or reaching outside the window.
inline QStringList captionsClipped(QWidget& form) {
    QStringList trovate;
    const QRect dentro = form.rect();
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() == 0) {
            continue;
        }
        const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
        QString testo;
        int serve = 0;
        if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->wordWrap()) {
            testo = l->text();
            for (const QString& parola : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                serve = qMax(serve, l->fontMetrics().horizontalAdvance(parola));
            }
            if (l->heightForWidth(l->width()) > l->height()) {
                serve = w->width() + 1;
            }
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            testo = l->text();
            serve = l->sizeHint().width();
        } else if (auto* b = qobject_cast<QRadioButton*>(w)) {
            testo = b->text();
            serve = b->sizeHint().width();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            testo = g->title();
            serve = g->fontMetrics().horizontalAdvance(testo);
        } else {
            continue;
        }
        if (testo.isEmpty()) {
            continue;
        }
        if (w->width() < serve || !dentro.contains(r)) {
            trovate << testo;
        }
    }
    return trovate;
}
