#include "shell/mGestioneProgetti.h"

#include "core/FolderOperations.h"
#include "core/Impostazioni.h"
#include "core/JobFiles.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "jobbrowser/Dossiva.h"
#include "shell/TabellaProgetti.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/Twips.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool contieneLavoro(const QString& cartella) {
    return QFileInfo(JobFiles::jobDatabasePath(cartella)).isFile();
}

} // namespace

mGestioneProgetti::mGestioneProgetti(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mGestioneProgetti"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    gestLav_ = new Dossiva(this);
    gestLav_->setObjectName(QStringLiteral("GestLav"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Annulla"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    modLingua::impostaNumeroTesto(ok_, 6);
    modLingua::impostaNumeroTesto(cancel_, 532);

    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    gestLav_->setFixedSize(twipsToPixels(5955, dpi), twipsToPixels(3750, dpi));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(ok_);
    pulsanti->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 6);
    layout->addWidget(gestLav_);
    layout->addLayout(pulsanti);
    setFixedSize(twipsToPixels(6045, dpi), twipsToPixels(4245, dpi));

    connect(ok_, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    // A double click on a job folder is OK; the event's arguments are not needed.
    connect(gestLav_, &Dossiva::FileDblClick, this, [this] { OK_Click(); });
    connect(gestLav_, &Dossiva::deleteRequested, this,
            [this](const QString& percorso, bool* consentita) { chiediEliminazione(percorso, consentita); });

    // Load.
    chiusoConOK_ = false;
    gestLav_->AddIcon(iconaProgetto());
    gestLav_->setLangOffset(OffsetLinguaControllo(modGenerale::impostazioni().OffsetLinguaCorrente));
    setWindowTitle(modLingua::Testo(172));
    modLingua::TraduciForm(this);
}

mGestioneProgetti::~mGestioneProgetti() = default;

qint32 mGestioneProgetti::OffsetLinguaControllo(int offsetProgramma) {
    switch (offsetProgramma) {
    case 3000:
    case 5000:
    case 6000:
    case 7000:
    case 8000:
    case 9000:
        return 1000;
    default:
        return offsetProgramma;
    }
}

QIcon mGestioneProgetti::iconaProgetto() {
    // A folder with the program's red unit-heater mark on it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(255, 214, 92));
    p.drawRect(1, 3, 6, 2);
    p.drawRect(1, 4, 13, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(8, 8, 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(10, 10, 2, 2);
    return QIcon(pixmap);
}

void mGestioneProgetti::ImpostaBrowser(bool modalitaSalvataggio) {
    gestLav_->setLockParentDir(true);
    gestLav_->setFileToFindDescription(modLingua::Testo(564));
    gestLav_->setFileToFindExtension(QLatin1String(JobFiles::JobDatabaseName));
    gestLav_->setDirectoriesFirst(true);
    gestLav_->setShowType(0);
    gestLav_->setWorkDescr(modLingua::Testo(565));
    gestLav_->SetFilesTypeToShow(0);
    gestLav_->setSaveMode(modalitaSalvataggio);
    gestLav_->CheckFileExtension(false);
    gestLav_->CheckFileOnExit(false);
    // The jobs folder's first use makes it; where it cannot be made the browser starts where it can,
    // and the options dialog says why.
    modGenerale::CreaCartellaLavori();
    gestLav_->SetStartDirectory(modGenerale::impostazioni().PercorsoLavori);
}

int mGestioneProgetti::motivoNomeRifiutato(const QString& nome) {
    // One folder name: a path, ".." or "." would put the job somewhere else than the folder shown.
    const QString n = nome.trimmed();
    if (n.isEmpty()) {
        return 923;
    }
    if (n.contains(QLatin1Char('/'))) {
        return 924;
    }
    if (n == QLatin1String(".") || n == QLatin1String("..")) {
        return 925;
    }
    if (n.contains(QChar(0))) {
        return 926;
    }
    return 0;
}

bool mGestioneProgetti::destinazioneRifiutata(const QString& cartella) {
    // Copying a job into its own tree, or over the tree it lies in, would empty the folder it is copied
    // from before the copy: the job would be lost.
    if (!progettoCorrente_.isEmpty() && (FolderOperations::IsSameOrInside(cartella, progettoCorrente_) ||
                                         FolderOperations::IsSameOrInside(progettoCorrente_, cartella))) {
        messageBox(modLingua::Testo(850), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return true;
    }
    // Emptying the folder of a job open in another window would delete the files it works on.
    for (const QString& aperta : TabellaProgetti::instance().CartelleAperte()) {
        if (FolderOperations::IsSameOrInside(cartella, aperta) &&
            FolderOperations::IsSameOrInside(aperta, cartella)) {
            messageBox(modLingua::Testo(851), {}, MsgBox::OkOnly, MsgBox::Exclamation);
            return true;
        }
    }
    return false;
}

void mGestioneProgetti::OK_Click() {
    const QString nome = gestLav_->FileName();
    if (const int motivo = motivoNomeRifiutato(nome); motivo != 0) {
        messageBox(modLingua::Testo(176) + QLatin1Char('\n') + modLingua::Testo(motivo), {}, MsgBox::OkOnly,
                   MsgBox::Exclamation);
        return;
    }
    filePath_ = FolderOperations::WithoutTrailingSlash(gestLav_->FilePath());
    const bool lavoro = contieneLavoro(filePath_);
    if (!aperturaProgetto_) {
        if (destinazioneRifiutata(filePath_)) {
            return;
        }
        if (lavoro) {
            if (!confirmDeletion(modLingua::Testo(173) + QLatin1Char('\n') + modLingua::Testo(174))) {
                return;
            }
        }
        chiusoConOK_ = true;
        accept();
        return;
    }
    if (lavoro) {
        chiusoConOK_ = true;
        accept();
        return;
    }
    messageBox(modLingua::Testo(175), {}, MsgBox::OkOnly, MsgBox::Exclamation);
}

void mGestioneProgetti::Cancel_Click() {
    reject();
}

void mGestioneProgetti::chiediEliminazione(const QString& percorso, bool* consentita) {
    // A job open in the program (or a folder holding one) is never deleted under its window.
    for (const QString& aperta : TabellaProgetti::instance().CartelleAperte()) {
        if (FolderOperations::IsSameOrInside(aperta, FolderOperations::WithoutTrailingSlash(percorso))) {
            *consentita = false;
            messageBox(modLingua::Testo(852), {}, MsgBox::OkOnly, MsgBox::Exclamation);
            return;
        }
    }
}
