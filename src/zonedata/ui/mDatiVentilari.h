#pragma once

#include "drawing/FormVentilari.h"
#include "drawing/ui/mAllineamento.h"
#include "drawing/ui/mDisegnaVentilari.h"
#include "selection/modCalcoliTipi.h"
#include "zonedata/LanciCalcolo.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSqlQueryModel>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Database;
class ProgettoVentilari;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RowBinding;
class RowCursor;
class sdBar;
namespace catalogo {
class Catalogo;
}
namespace grid {
class DataCombo;
}

// The members of the unit-heater form: one object for the whole program, which outlives every showing
// of the window. The project window sets them before it shows the form; the results picker, the
// engine's mode 1 and the layout and alignment dialogs set or read them while the form is open; each
// keeps its value until it is set again. The alignment dialog lives here too, so that the position
// set-ups choose its pictures (ASoffitto) for whenever it is opened.
class MembriDatiVentilari final : public FormVentilari {
public:
    MembriDatiVentilari();
    ~MembriDatiVentilari() override;
    MembriDatiVentilari(const MembriDatiVentilari&) = delete;
    MembriDatiVentilari& operator=(const MembriDatiVentilari&) = delete;

    // ---- FormVentilari: the layout and alignment dialogs
    std::int16_t GetNFile() const override { return nFile_; }
    std::int16_t GetAllineamento() const override { return allineamento_; }
    void nFile(std::int16_t file) override { nFile_ = file; }
    void PosizioneFilaUnica(std::int16_t lato) override { posizioneFilaUnica_ = lato; }
    void Allineamento(std::int16_t allineamento) override { allineamento_ = allineamento; }
    std::int16_t posizioneFilaUnica() const { return posizioneFilaUnica_; }

    // ---- set by the project window before it shows the form
    double Unita = 1;       // drawing units per metre
    double DT = 0;          // the job's water temperature drop (stored only)
    double TempMandata = 0; // the job's flow temperature (stored only)
    QString NomeProgetto;   // the job database
    qint64 IdTermo = 0;     // the group: DatiVentilari.ID; the previous and next commands replace it
    void SetProgetto(ProgettoVentilari* progetto) { progetto_ = progetto; }
    ProgettoVentilari* Progetto() const { return progetto_; }
    // The caller's unit-heater rows (its grid's model, on the job's connection; not owned), its
    // current row and the grid's selection that follows the form's moves (may be null).
    void SetDataVentilaro(QSqlQueryModel* modello, int rigaCorrente,
                          QItemSelectionModel* selezione = nullptr);
    QSqlQueryModel* dataVentilariChiamante() const { return dataVentilariChiamante_; }
    int rigaChiamante() const { return rigaChiamante_; }
    QItemSelectionModel* selezioneChiamante() const { return selezioneChiamante_; }

    // ---- set by the results picker (after the automatic mode) and the engine's mode 1
    bool ChiusoConAnnulla = false;

    // ---- the form's own state, kept between showings as well
    bool InCaricamento = false; // a group is being loaded: its steps mark nothing as changed
    bool Calcolato = true;      // no recalculation is pending

    // The alignment dialog, one for the program.
    mAllineamento& dialogoAllineamento() { return allineamentoDialogo_; }
    // The layout dialogs of wall and ceiling units, one each for the program.
    mDisegnaVentilari_P& dialogoDisegnoParete() { return disegnoParete_; }
    mDisegnaVentilari_S& dialogoDisegnoSoffitto() { return disegnoSoffitto_; }

private:
    std::int16_t nFile_ = 0;
    std::int16_t allineamento_ = 0;
    std::int16_t posizioneFilaUnica_ = 0;
    ProgettoVentilari* progetto_ = nullptr;
    QPointer<QSqlQueryModel> dataVentilariChiamante_;
    int rigaChiamante_ = -1;
    QPointer<QItemSelectionModel> selezioneChiamante_;
    mAllineamento allineamentoDialogo_{*this};
    mDisegnaVentilari_P disegnoParete_{*this};
    mDisegnaVentilari_S disegnoSoffitto_{*this};
};

// The program's one set of members of the unit-heater form.
MembriDatiVentilari& membriDatiVentilari();

// The unit-heater form: the group of unit heaters of one zone (its DatiVentilari row): position,
// series, mounting height, poles, minimum air changes, coil rows, alignment, size and speed, the
// calculation mode and the results. It works on the group's row and its zone's row through its own
// bindings and on the caller's unit-heater rows through a cursor, so the caller's grid follows every
// write and move.
//
// Calling protocol: the caller sets the members (SetDataVentilaro, Unita, NomeProgetto, SetProgetto,
// TempMandata, DT, then IdTermo) and shows the form modally. Showing it loads it; its first activation
// loads the group. Closing it (close box, Esc, Esci) asks first when a recalculation is pending.
class mDatiVentilari : public QDialog {
    Q_OBJECT
public:
    explicit mDatiVentilari(MembriDatiVentilari& membri = membriDatiVentilari(), QWidget* parent = nullptr);
    ~mDatiVentilari() override;

    MembriDatiVentilari& membri() const { return m_; }
    // The rating engine the calculation command calls; the program's own unless a test replaces it.
    void impostaMotore(LanciCalcolo::Motore motore) { motore_ = std::move(motore); }

    // While the form is loaded: its bindings of the group and zone rows and the caller's cursor.
    RowBinding* dbDatiVentilari() const { return dbDatiVentilari_.get(); }
    RowBinding* dbDatiZone() const { return dbDatiZone_.get(); }
    RowCursor* DataVentilariChiamante() const { return dataVentilariChiamante_.get(); }
    QSqlQueryModel* dbDatiGraficiVentilari() const { return dbDatiGraficiVentilari_.get(); }
    QSqlQueryModel* dbDatiCombo() const { return dbDatiCombo_.get(); }
    QSqlQueryModel* dbComboRicircoli() const { return dbComboRicircoli_.get(); }

    // ---- handlers, as the controls call them
    void tlbOpzioni_BtnClick(qint16 Indexbtn, const QString& chiave = {});
    // Esc asks to close, as the close box does.
    void reject() override;
    // The model lookup: shows the catalogue model and fan speeds of the group's series, size, poles,
    // rows and the speed list's text; writes nothing.
    void CercaModello();
    // The size list of the group's series and poles, showing and storing `grandezza`.
    void RiempiComboGrandezza(int grandezza);
    // The speed list of the group's series, poles and size, settled on `velocita` (as given, or the
    // single speed for a speed the poles do not offer); the speed is held for the next save.
    void RiempiComboVelocita(const QString& velocita);
    void RiempiComboVelocitaDaPoli(const QString& velocita);
    // The position of a speed code in the group's speed list.
    int IndiceVelocita(int codice, int poli) const;
    // The clicks of the lists, the height, the air changes, the alignment button and the options, as
    // a pick of the user's reaches them.
    void cmbGrandezza_Click();
    void cmbRanghi_Click();
    void cmbVelocita_Click();
    void cmbPolMotore_Click();
    void cmbPosizione_Click(int indice);
    void cmbAltezzaPosa_Click();
    void cmbRicircoli_Click();
    void cmdInfo_Click();
    void optCalcoli_Click(int indice);
    // The leaving of the height box and a typed change of the air changes.
    void altezzaPosaLasciata() {
        comando([this] { cmbAltezzaPosa_LostFocus(); });
    }
    void ricircoliDigitati() {
        comando([this] { cmbRicircoli_Change(); });
    }

    // ---- controls, for the tests
    sdBar* tlbOpzioni = nullptr;
    QLabel* Label9 = nullptr; // banner
    // zone block
    QLabel* lblNumeroZona = nullptr;
    QLabel* lblDescrizioneZona = nullptr;
    QLabel* lblLatoXZona = nullptr;
    QLabel* lblLatoYZona = nullptr;
    QLabel* lblVolume = nullptr;
    // group inputs
    QComboBox* cmbPosizione = nullptr;
    QLabel* lblPosizione = nullptr;
    QLabel* lblSerie2 = nullptr;
    QLabel* Label5 = nullptr; // "Ranghi:"
    QComboBox* cmbRanghi = nullptr;
    QLabel* lblRanghi2 = nullptr;
    QComboBox* cmbAltezzaPosa = nullptr;
    QLabel* Label2 = nullptr; // "Allineamento:"
    QLabel* lblAllineamento = nullptr;
    QPushButton* cmdInfo = nullptr;
    QLabel* Label32 = nullptr; // "Ranghi prop.:"
    QLabel* lblRanghiProp = nullptr;
    grid::DataCombo* cmbPolMotore = nullptr;
    QLabel* lblGiri = nullptr;
    grid::DataCombo* cmbRicircoli = nullptr;
    // calculations
    QGroupBox* frmCalcoli = nullptr;
    std::array<QRadioButton*, 4> optCalcoli{};
    QLabel* lblGrandezza = nullptr;
    QComboBox* cmbGrandezza = nullptr;
    QLabel* lblNVentilari = nullptr;
    QLineEdit* txtNVentilari = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblFileImp = nullptr;
    QFrame* frmInputModello = nullptr;
    QComboBox* cmbVelocita = nullptr;
    QLabel* lblGiri1 = nullptr;
    QLabel* lblModello1 = nullptr;
    QFrame* frnSceltaAutomModello = nullptr;
    QLabel* lblModello = nullptr;
    // results
    QGroupBox* frmRisultati = nullptr;
    QLabel* lblResaTot = nullptr;
    QLabel* Label14 = nullptr; // the zone's demand
    QLabel* imgFabbisogno = nullptr;
    QLabel* lblResaVtl = nullptr;
    QLabel* lblTAria = nullptr;
    QLabel* txtLancio = nullptr;
    QLabel* Label23 = nullptr; // throw direction
    QLabel* Label35 = nullptr; // flow caption
    QLabel* Label36 = nullptr;
    QLabel* Label38 = nullptr; // pressure-drop caption
    QLabel* lblDPVtl = nullptr;
    QLabel* Label37 = nullptr; // its unit
    QLabel* Label42 = nullptr;
    QLabel* Label45 = nullptr;
    QLabel* lblNRic = nullptr;
    QLabel* imgRicircoli = nullptr;
    QLabel* imgVerde = nullptr;
    QLabel* imgRosso = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void costruisci();
    void Form_Load();
    void caricaArchivio();
    void Form_Activate();
    bool Form_QueryUnload();
    void scarica();
    // Runs a handler as one command (a failure is shown and ends it); a handler reached while another
    // runs does nothing.
    void comando(const std::function<void()>& corpo);

    bool AggiornaRecordCorrente();
    void muovi(bool avanti);
    void calcola();

    // ---- loading a group and the position set-ups
    void CaricaDatiApparecchio();
    void ImpostaPosizioneLibera();
    void ImpostaPosizioneParete();
    void ImpostaPosizioneSoffitto();
    void rangoProposto();
    void controlliRanghi(bool perSerie);
    // Selects an entry of the position list as a user's pick does: its rule runs once.
    void selezionaPosizione(int indice);
    void selezionaOpzione(int indice);
    // The job's general data and its language, read where they are needed.
    QVariant generale(const QString& campo) const;
    double numeroGenerale(const QString& campo) const;
    int linguaLavoro() const;
    QString testoLavoro(int numero) const;
    std::int16_t poli() const;

    // ---- the size, speed and coil-row lists and the field rules
    // Disables drawing and, unless a group is being loaded, marks a recalculation as pending.
    void segnaModificato();
    QString serie() const;
    void riempiVelocita(const QString& data, bool daPoli);
    void cmbRicircoli_Change();
    void cmbAltezzaPosa_LostFocus();
    // Sets the position list from the group's row (after a copy); only with both positions allowed.
    void ImpostaComboPosizione();

    // ---- the calculation launchers and the result signals
    // Enables the draw button while the group's total output is positive.
    void AbilitaDisegna();
    // Shows the signals of the demand and of the air changes.
    void AggiornaSemafori();
    // Rates the group in the selected mode: the automatic choice with the results picker, or the
    // engine writing the group's row itself.
    void EseguiSceltaAutomatica();
    void EseguiCalcoloGrandezza();
    void EseguiCalcoloNumero();
    void EseguiCalcoloResa();
    void eseguiSulGruppo(int modo);
    // What the controls show, as the checks and the engine's inputs read it.
    LanciCalcolo::Controlli controlli() const;
    // The mode's input checks; a failure is shown and gives false.
    bool controllaIngressi(int modo);
    // The engine's inputs of a mode, from the controls and the stored rows.
    modCalcoli::IngressiGruppo ingressi(int modo) const;
    // ---- drawing the group's units
    // True when no unit of the group is drawn or the user agrees to erase the drawn ones.
    bool ConfermaCancellazioneDisegno();
    // Erases the group's drawn units and the pipes that end on them, then redraws the plan; with no
    // unit drawn nothing happens. A failure reaches the command, which shows it.
    void CancellaApparecchiDisegnati();
    // Lays the group's units out on the plan after the layout dialog and the question.
    void DisegnaApparecchi();
    // Re-reads the group's drawn units.
    void rileggiDisegnati();
    // Opens the copy dialog on this group; gives its ChiusoConOK.
    bool ApriCopiaDati();

    MembriDatiVentilari& m_;
    LanciCalcolo::Motore motore_ = LanciCalcolo::MotoreDelProgramma();

    // State of one showing.
    bool caricato_ = false;
    bool primaAttivazione_ = false;
    bool occupato_ = false;

    // The catalogue's models, read once a showing, in stored order.
    std::vector<modCalcoli::Modello> modelliTarvo_;
    std::vector<modCalcoli::Modello> modelliQuilmen_;

    // Declared before the models that read from them, so that they go after them.
    std::shared_ptr<Database> lavoro_;
    std::unique_ptr<catalogo::Catalogo> archivio_;
    std::unique_ptr<RowBinding> dbDatiVentilari_;
    std::unique_ptr<RowBinding> dbDatiZone_;
    std::unique_ptr<RowCursor> dataVentilariChiamante_;
    std::unique_ptr<QSqlQueryModel> dbDatiGraficiVentilari_;
    std::unique_ptr<QSqlQueryModel> dbDatiCombo_;
    std::unique_ptr<QSqlQueryModel> dbComboRicircoli_;
};
