/*
 * Builds the labels of the data forms; `parent` owns each one, and the caller places it in a
 * layout.
 */
#include "shell/kit/ControlliForm.h"

#include "shell/kit/TraduciForm.h"

#include <QLabel>

namespace ControlliForm {

QLabel* valoreMostrato(QWidget* parent, int larghezza) {
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint its Window colour and the yellow would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 128));
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setMinimumWidth(larghezza);
    l->setMinimumHeight(20);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* didascalia(int numero, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Only the text number is attached here; the label stays empty until the form is translated.
    modLingua::impostaNumeroTesto(l, numero);
    return l;
}

QLabel* unita(const QString& testo, QWidget* parent) {
    auto* l = new QLabel(testo, parent);
    // Markup in a unit, such as a superscript, is always rendered, without relying on Qt to detect
    // it.
    l->setTextFormat(Qt::RichText);
    return l;
}

} // namespace ControlliForm
