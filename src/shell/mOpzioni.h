#pragma once

#include <QDialog>
#include <QString>
#include <array>

class FinestraProgetto;
class OspiteProgetti;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The options dialog: the language (applied at once), the automatic opening of exported documents and
// the program's paths; opened from a project window it also edits that job's linear pressure drop for
// pipe sizing. Paths, flag and pressure drop are stored only by OK, and OK with a pressure drop that is
// not a number above 0 stores nothing: it names the fault and keeps the dialog open.
class mOpzioni : public QDialog {
    Q_OBJECT
public:
    // A language change relabels `ospite` (the window holding the project windows) as well.
    explicit mOpzioni(QWidget* parent = nullptr, OspiteProgetti* ospite = nullptr);

    // True when a project window opened the dialog: a language change then relabels that window and
    // converts its job's texts.
    void setProgettoAperto(bool aperto);
    // Remembers the calling project window and sets ProgettoAperto.
    void SetProgetto(FinestraProgetto* progetto);
    // The calling job's database; the empty text when the main window opened the dialog.
    void setPathProgetto(const QString& path);

    // Fills the dialog from the settings (and the job's pressure drop). Runs when the dialog is first
    // shown; a failure reading the job passes to the caller.
    void Form_Load();
    void btnOK_Click();
    void btnAnnulla_Click();

    // The items of the language list, with their offsets, in list order.
    struct Lingua {
        const char* nome;
        int offset;
    };
    static const std::array<Lingua, 6> Lingue;

    // The controls, for the tests.
    QTabWidget* tabOpzioni = nullptr;
    QCheckBox* chkAutoOpen = nullptr;
    QComboBox* cmbLingua = nullptr;
    std::array<QLineEdit*, 6> txtPerc{};
    std::array<QLabel*, 6> lblScritta{};
    // Under the jobs folder's box: shown when that folder is missing and cannot be made.
    QLabel* lblCartellaLavori = nullptr;
    QLineEdit* txtDpLin = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnulla = nullptr;

    bool percorsiModificati() const { return percorsiModificati_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmbLingua_Click();
    void traduci();
    // Makes the jobs folder of the settings when it is missing; says under its box when it cannot.
    void controllaCartellaLavori();
    void leggiDpLineare();
    bool controllaDpLineare();
    void scriviDpLineare();

    OspiteProgetti* ospite_ = nullptr;
    bool progettoAperto_ = false;
    FinestraProgetto* progetto_ = nullptr;
    QString pathProgetto_;
    QString dpLineareCaricato_; // the pressure drop as the box showed it when loaded
    bool percorsiModificati_ = false;
    bool caricato_ = false;
    bool caricamentoEseguito_ = false;
    QString cartellaNonCreata_; // the jobs folder that could not be made, with the reason
};
