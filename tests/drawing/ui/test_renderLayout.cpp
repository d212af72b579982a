// The three layout dialogs drawn in Italian and English and saved next to the test program for a look
// (dialog-*.png): wall rows with the side question, ceiling rows, and the alignment with its pictures.
#include "DialogDriver.h"
#include "Lingua.h"
#include "core/modLingua.h"
#include "drawing/ui/mAllineamento.h"
#include "drawing/ui/mDisegnaVentilari.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

void salva(QWidget& finestra, const QString& nome) {
    const QImage image = finestra.grab().toImage();
    EXPECT_FALSE(image.isNull()) << nome.toStdString();
    image.save(buildDir() + "/dialog-" + nome + ".png");
}

} // namespace

TEST(RenderLayout, DialogsInItalianAndEnglish) {
    ScriptedUiScope ui;
    for (auto [offset, lingua] :
         {std::pair{modLingua::OffsetItaliano, "it"}, {modLingua::OffsetInglese, "en"}}) {
        LinguaScope scelta(offset);
        const QString suffisso = QLatin1String(lingua);
        {
            mDisegnaVentilari_P pareti;
            DialogDriver driver(pareti, {[&] {
                                    DisegnaVentilari& f = pareti;
                                    f.cmdM->click(); // one row: the side question appears with right and left
                                    f.optPos[0]->setChecked(true);
                                    EXPECT_TRUE(f.frmVerticale->isVisible());
                                    salva(*f.finestra(), "wall-" + suffisso);
                                    f.cmdAnnulla->click();
                                }});
            pareti.Chiedi(2, 6, 1);
        }
        {
            mDisegnaVentilari_S soffitto;
            DialogDriver driver(soffitto, {[&] {
                                    salva(*soffitto.finestra(), "ceiling-" + suffisso);
                                    soffitto.cmdAnnulla->click();
                                }});
            soffitto.Chiedi(2, 6, 1);
        }
        for (bool aSoffitto : {false, true}) {
            mAllineamento allineamento;
            allineamento.setASoffitto(aSoffitto);
            mostra(allineamento, [&] {
                salva(*allineamento.finestra(),
                      QStringLiteral("alignment-%1-%2").arg(aSoffitto ? "ceiling" : "wall", suffisso));
                allineamento.finestra()->close();
            });
        }
    }
}
