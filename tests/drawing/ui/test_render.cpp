// The four drawing dialogs drawn in Italian and in Czech, saved next to the test program for a look
// (drawing-*.png), with a check that no caption is cut off.
#include "DialogDriver.h"
#include "Lingua.h"
#include "drawing/ui/mDimensioneTesti.h"
#include "drawing/ui/mInserisciTesto.h"
#include "drawing/ui/mPassiGrigliaESnap.h"
#include "drawing/ui/mProprietaVestizione.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Saves the window and checks that every visible caption has the room its text needs.
void guarda(DialogoDisegno& dialogo, const QString& nome) {
    // Everything is measured while the window is showing, when the layout has given the widgets
    // their final sizes and isVisible can be true.
    mostra(dialogo, [&] {
        QDialog* finestra = dialogo.finestra();
        for (auto* etichetta : finestra->findChildren<QLabel*>()) {
            if (etichetta->isVisible() && !etichetta->text().isEmpty()) {
                // sizeHint is the width the label asks for with its current text and font.
                // Anything narrower would cut the caption.
                EXPECT_GE(etichetta->width(), etichetta->sizeHint().width())
                    << nome.toStdString() << ": " << etichetta->text().toStdString();
            }
        }
        for (auto* pulsante : finestra->findChildren<QAbstractButton*>()) {
            if (pulsante->isVisible()) {
                EXPECT_GE(pulsante->width(), pulsante->sizeHint().width())
                    << nome.toStdString() << ": " << pulsante->text().toStdString();
            }
        }
        for (auto* frame : finestra->findChildren<QGroupBox*>()) {
            if (frame->isVisible()) {
                // A group box is measured by its title in its own font instead of its size hint,
                // which also depends on what the box contains.
                EXPECT_GE(frame->width(), frame->fontMetrics().horizontalAdvance(frame->title()))
                    << nome.toStdString() << ": " << frame->title().toStdString();
            }
        }
        // The picture has to be taken before reject, which closes the window.
        const QImage immagine = finestra->grab().toImage();
        immagine.save(QCoreApplication::applicationDirPath() + "/drawing-" + nome + ".png");
        // Leaves as a cancel would, so the pictures never depend on the checks made by OK.
        finestra->reject();
    });
}

// The grid dialog needs a window to report to. Both calls do nothing, as guarda only rejects the
// dialog. The overrides are private here but can still be called through ProgettoGriglia.
class ProgettoFinto : public ProgettoGriglia {
    bool AskGrigliaPoints() override { return false; }
    void SettaggioGrigliaChiuso() override {}
};

} // namespace

TEST(Render, TheFourDialogsInItalianAndCzech) {
    // Offset 0 is Italian and 9000 is Czech. The suffix keeps the pictures of the two passes from
    // overwriting each other.
    for (std::int16_t offset : {std::int16_t{0}, std::int16_t{9000}}) {
        // Declared ahead of the dialogs in the loop body, so the language is set before they are
        // built and lasts until they are destroyed.
        LinguaScope lingua(offset);
        const QString lingua2 = offset == 0 ? QStringLiteral("it") : QStringLiteral("cs");

        mInserisciTesto testo;
        testo.setUnitaDiMisura(QStringLiteral("m"));
        testo.setDimensione(0.5);
        testo.setRotation(90);
        guarda(testo, "testo-" + lingua2);

        mProprietaVestizione linea;
        linea.setIndiceColore(4);
        linea.setTipoLinea(3);
        guarda(linea, "proprieta-linea-" + lingua2);

        // The same class as linea, drawn a second time because it serves both lines and texts.
        // Here it gets a text, a size and a rotation instead of a line type.
        mProprietaVestizione scritta;
        scritta.setIndiceColore(14);
        scritta.setTesto(QStringLiteral("Magazzino nord"));
        scritta.setUnitaDiMisura(QStringLiteral("m"));
        scritta.setDimensione(0.4);
        scritta.setRotation(0);
        guarda(scritta, "proprieta-testo-" + lingua2);

        mDimensioneTesti dimensioni;
        dimensioni.setDimensione(0.2);
        dimensioni.setDimensione2(0.15);
        guarda(dimensioni, "dimensioni-" + lingua2);

        mPassiGrigliaESnap griglia;
        ProgettoFinto progetto;
        griglia.SetProgetto(&progetto);
        griglia.setUnita(QStringLiteral("m"));
        griglia.setPassoHGrid(2);
        griglia.setPassoVGrid(2);
        griglia.setPosXGrid(12.5);
        griglia.setPosYGrid(-3.25);
        griglia.setPassoHSnap(0.5);
        griglia.setPassoVSnap(0.5);
        guarda(griglia, "griglia-" + lingua2);
    }
}
