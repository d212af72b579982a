#pragma once

#include "project/PaginaDatiGenerali.h"

#include <QWidget>
#include <memory>

class Database;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Page 1 of the project window, the general data (the contents of frame frmAzioni(0)): designer and
// building, the heating medium, the installation position with the series of wall and ceiling units,
// the diffuser of the second series and the quick-selection button. It shows the job's DatiGenerali
// row and writes it through PaginaDatiGenerali; everything it does runs on the job's connection.
class FrameDatiGenerali : public QWidget {
    Q_OBJECT
public:
    explicit FrameDatiGenerali(QWidget* parent = nullptr);

    void setDatabase(std::shared_ptr<Database> db) { db_ = std::move(db); }

    // The binding's part: the bound controls from the row, the fluid combo (with its click) and the
    // diffuser combo from the stored codes, then CaricaDatiGenerali.
    void CaricaDallaRiga();
    // The series combos, the installation option and the pipe-calculation button from the row.
    void CaricaDatiGenerali();
    // Writes the page into the row; warns on a low return temperature. True when it warned.
    bool AggiornaDatiGenerali();
    // The bound controls into the row only (after the quick selection).
    void ScriviCampiCollegati();
    // Enter in a number box, leaving it, or an entry of its list chosen: a number the field accepts is
    // stored at once (the pressure with its saturation temperature, shown in lblTSat); any other text
    // gives its message and the box shows the stored value again. A text equal to the stored value's
    // is left alone, so an empty box of a new job never asks for a number.
    void confermaNumero(PaginaDatiGenerali::CampoNumerico campo);
    // Fills the four list combos in the current language, keeping each one's selected index.
    void RiempiListe();

    // What the controls hold now.
    PaginaDatiGenerali::ValoriPagina valori() const;

    // --- controls the window and tests reach ---
    QComboBox* cmbFluido() const { return cmbFluido_; }
    QComboBox* cmbTMandata() const { return cmbTMandata_; }
    QComboBox* cmbSaltoTermico() const { return cmbSaltoTermico_; }
    QComboBox* cmbPressioneVapore() const { return cmbPressioneVapore_; }
    QLabel* lblTSat() const { return lblTSat_; }
    QComboBox* cmbParete() const { return cmbParete_; }
    QComboBox* cmbSoffitto() const { return cmbSoffitto_; }
    QComboBox* cmbTipoDiffusore() const { return cmbTipoDiffusore_; }
    QLineEdit* txtProg() const { return txtProg_; }
    QLineEdit* txtEdificio() const { return txtEdificio_; }
    QLineEdit* txtIndirizzo() const { return txtIndirizzo_; }
    QPlainTextEdit* Text1() const { return text1_; }
    QRadioButton* opzione(int posizione) const; // 1 optPareteSoffitto, 2 optParete, 3 optSoffitto
    QGroupBox* frmAcqua() const { return frmAcqua_; }
    QGroupBox* frmVapore() const { return frmVapore_; }
    QWidget* frmParete() const { return frmParete_; }
    QWidget* frmSoffitto() const { return frmSoffitto_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }
    QLabel* Label14() const { return label14_; }
    QPushButton* cmdSelezioneRapida() const { return cmdSelezioneRapida_; }

    // The handlers, as the user's actions run them.
    void cmbFluido_Click();
    void cmbParete_Click();
    void cmbSoffitto_Click();
    void cmbPressioneVapore_Click();
    void opzione_Click(int posizione);
    void cmdSelezioneRapida_Click();

signals:
    // The fluid decides whether the pipe calculation (side-bar button 6) is available.
    void pulsanteCalcoloAbilitato(bool abilitato);
    // The page is written; the window opens the quick selection, then calls ScriviCampiCollegati.
    void selezioneRapidaRichiesta();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaControlli();
    void mostraCampiCollegati(const PaginaDatiGenerali::ValoriPagina& v);
    void seleziona(QComboBox* combo, int indice);
    void aggiornaDiffusore();
    void controllaNumeri();
    QComboBox* comboNumero(PaginaDatiGenerali::CampoNumerico campo) const;
    Database& db() const;

    std::shared_ptr<Database> db_;
    QLineEdit* txtProg_ = nullptr;
    QLineEdit* txtEdificio_ = nullptr;
    QLineEdit* txtIndirizzo_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QComboBox* cmbFluido_ = nullptr;
    QGroupBox* frmAcqua_ = nullptr;
    QGroupBox* frmVapore_ = nullptr;
    QComboBox* cmbTMandata_ = nullptr;
    QComboBox* cmbSaltoTermico_ = nullptr;
    QComboBox* cmbPressioneVapore_ = nullptr;
    QLabel* lblTSat_ = nullptr;
    QRadioButton* optPareteSoffitto_ = nullptr;
    QRadioButton* optParete_ = nullptr;
    QRadioButton* optSoffitto_ = nullptr;
    QWidget* frmParete_ = nullptr;
    QWidget* frmSoffitto_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* picture1_ = nullptr;
    QLabel* picture2_ = nullptr;
    QComboBox* cmbParete_ = nullptr;
    QComboBox* cmbSoffitto_ = nullptr;
    QLabel* label14_ = nullptr;
    QComboBox* cmbTipoDiffusore_ = nullptr;
    QPushButton* cmdSelezioneRapida_ = nullptr;
    class QGridLayout* serie_ = nullptr;
    bool controlloInCorso_ = false;
};
