/*
 * Lays out a data form as a bar of fixed width beside a body column, and returns pointers to the
 * parts. The widgets are children of the form or of its body, so Qt deletes them with the form and
 * the struct owns nothing.
 */
#include "shell/kit/ScheletroForm.h"

#include "shell/kit/HeadingBand.h"
#include "shell/kit/sdBar.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

ScheletroForm costruisciScheletroForm(QWidget* form, int larghezzaBarra, int margineDestro,
                                      int testoIntestazione) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    form->setFont(font);

    ScheletroForm s;
    auto* principale = new QHBoxLayout(form);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    s.barra = new sdBar(form);
    s.barra->setFixedWidth(larghezzaBarra);
    principale->addWidget(s.barra);

    s.corpo = new QWidget(form);
    s.colonna = new QVBoxLayout(s.corpo);
    s.colonna->setContentsMargins(0, 0, margineDestro, 6);
    s.colonna->setSpacing(4);
    // Stretch 1 gives the body the width that the fixed bar leaves.
    principale->addWidget(s.corpo, 1);

    s.intestazione = makeHeadingBand(testoIntestazione, s.corpo);
    s.colonna->addWidget(s.intestazione);
    return s;
}
