// The save dialog as the Qt service shows it: the chosen filter comes back with the path, and choosing
// a filter switches the suffix a name typed without one gets.
#include "platform/ui/QtUserInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the service's save dialog and acts on it once it is up; a dialog still open after a few seconds
// is closed and the test fails.
SaveFileChoice salva(const FileDialogRequest& richiesta,
                     const std::function<void(QFileDialog&)>& mentreAperto) {
    bool aperto = false;
    int tentativi = 0;
    QTimer attesa;
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialogo && dialogo->isVisible()) {
            attesa.stop();
            aperto = true;
            mentreAperto(*dialogo);
        } else if (++tentativi > 300) {
            attesa.stop();
            if (dialogo) {
                dialogo->reject();
            }
        }
    });
    attesa.start(10);
    QtUserInterface servizio;
    const SaveFileChoice scelta = servizio.saveFile(richiesta);
    EXPECT_TRUE(aperto) << "the dialog did not open";
    return scelta;
}

void scegli(QFileDialog& d, int filtro, const QString& nome) {
    auto* tipi = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* campo = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(tipi && campo);
    // As the user picks it: the dialog hears of the entry's text activated.
    tipi->setCurrentIndex(filtro);
    emit tipi->textActivated(tipi->itemText(filtro));
    campo->setText(nome);
    static_cast<QDialog&>(d).accept(); // as the Save button does
}

} // namespace

TEST(SaveFileDialog, TheChosenFilterComesBackAndGivesATypedNameItsSuffix) {
    QTemporaryDir dir;
    FileDialogRequest r;
    r.title = QStringLiteral("Salva file disegno");
    r.directory = dir.path();
    r.fileName = QStringLiteral("Lavoro");
    r.filter = QStringLiteral("File DXF (*.dxf);;File Bitmap (*.bmp)");
    r.defaultSuffix = QStringLiteral("dxf");
    struct Case {
        int filtro;
        const char* nome;
        const char* file;
        const char* filtroScelto;
    };
    for (const Case c : {Case{1, "pianta", "pianta.bmp", "File Bitmap (*.bmp)"},
                         Case{0, "pianta", "pianta.dxf", "File DXF (*.dxf)"},
                         Case{1, "pianta.txt", "pianta.txt", "File Bitmap (*.bmp)"}}) {
        SCOPED_TRACE(c.nome);
        const SaveFileChoice s =
            salva(r, [&](QFileDialog& d) { scegli(d, c.filtro, QLatin1String(c.nome)); });
        EXPECT_EQ(s.path.toStdString(), dir.filePath(QLatin1String(c.file)).toStdString());
        EXPECT_EQ(s.filter.toStdString(), c.filtroScelto);
    }
    // Cancel gives nothing.
    const SaveFileChoice annullato = salva(r, [](QFileDialog& d) { d.reject(); });
    EXPECT_TRUE(annullato.path.isEmpty());
}
