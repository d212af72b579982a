#pragma once

#include "drawing/ui/mAllineamento.h"
#include "drawing/ui/mDisegnaVentilari.h"
#include "selection/modCalcoliTipi.h"
#include "zonedata/LanciCalcolo.h"
#include "zonedata/RowBinding.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Database;
class PianoLavoro;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class RowBinding;
class RowCursor;
class sdBar;
namespace catalogo {
class Catalogo;
}
namespace grid {
class DataCombo;
}

// The unit-heater form: the group of unit heaters of one zone (its DatiVentilari row): position,
// series, mounting height, poles, minimum air changes, coil rows, alignment, size and speed, the
// calculation mode and the results. It works on the group's row and its zone's row through its own
// bindings and on the caller's unit-heater rows through a cursor, so the caller's grid follows every
// write and move.
//
// Calling protocol: the caller builds the form on the open plan (its job database, drawings and
// drawing units), the group (DatiVentilari.ID) and its own unit-heater rows, and shows it modally.
// Showing it loads it; its first activation loads the group. Closing it (close box, Esc, Esci) asks
// first when a recalculation is pending. When the form erases or draws the group's units it says so
// (ApparecchiCambiati), so that the caller redraws the plan.
class mDatiVentilari : public QDialog {
    Q_OBJECT
public:
    // The caller's unit-heater rows (its grid's model, on the job's connection; not owned), its current
    // row and the grid's selection that follows the form's moves (may be null).
    struct Chiamante {
        QSqlQueryModel* righe = nullptr;
        int riga = -1;
        QItemSelectionModel* selezione = nullptr;
    };

    mDatiVentilari(PianoLavoro& piano, qint64 idTermo, Chiamante chiamante, QWidget* parent = nullptr);
    ~mDatiVentilari() override;

    // The group shown; the previous and next commands move it along the caller's rows.
    qint64 IdTermo() const { return idTermo_; }
    // No recalculation is pending: closing asks nothing.
    bool Calcolato() const { return calcolato_; }
    // A group is being loaded: its steps mark nothing as changed.
    bool InCaricamento() const { return inCaricamento_; }
    // The group's alignment as the layout reads it: 0 horizontal, 1 vertical.
    std::int16_t Allineamento() const { return allineamento_; }
    // The alignment and layout dialogs, as the alignment button and the draw command open them.
    mAllineamento& dialogoAllineamento() { return allineamentoDialogo_; }
    mDisegnaVentilari_P& dialogoDisegnoParete() { return disegnoParete_; }
    mDisegnaVentilari_S& dialogoDisegnoSoffitto() { return disegnoSoffitto_; }
    // Puts the form's flags in a given state, as tests start from one: a recalculation pending or
    // not, a group being loaded, the alignment flag apart from the stored text.
    void impostaCalcolato(bool calcolato) { calcolato_ = calcolato; }
    void impostaInCaricamento(bool caricando) { inCaricamento_ = caricando; }
    void impostaAllineamento(std::int16_t allineamento) { allineamento_ = allineamento; }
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
    void costruisciZona(QWidget* corpo, QVBoxLayout* colonna);
    // The group's inputs, in the grid they stand in; the motor's rows close it.
    QGridLayout* costruisciGruppo(QWidget* corpo);
    void costruisciMotore(QGridLayout* gruppo, int riga, QWidget* corpo);
    void costruisciRisultati();
    void costruisciCalcoli();
    // The model's place: given by speed, or chosen by the automatic mode.
    QWidget* costruisciModello();
    // The lists' picks, the boxes checked when left, and the inputs of the results.
    void collegaCampi();
    void Form_Load();
    void caricaArchivio();
    // The group's and the zone's fields and the controls that edit or show them.
    QList<RowBinding::Campo> campiGruppo();
    QList<RowBinding::Campo> campiZona();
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
    // The group's alignment, mounting height, coil rows and speed as the loaded group needs them.
    void completaGruppo();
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
    // An input of the calculation changed by the user: a recalculation is pending and the group's
    // results are emptied until it runs. Nothing while a group loads or the calculation runs.
    void ingressoCambiato();
    void svuotaRisultati();
    // The user left a typed field (Tab, a click elsewhere, Enter): its check, then its write.
    void campoLasciato(QWidget* campo);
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
    // Rates the group in the selected mode, its input checks passed: the automatic choice with the
    // results picker, or the engine writing the group's row itself. Each gives whether the group got
    // a new result (a model chosen, the row written).
    bool EseguiSceltaAutomatica();
    bool EseguiCalcoloGrandezza();
    bool EseguiCalcoloNumero();
    bool EseguiCalcoloResa();
    bool eseguiSulGruppo(int modo);
    // What the controls show, as the checks and the engine's inputs read it.
    LanciCalcolo::Controlli controlli() const;
    // The mode's input checks; a failure is shown and gives false.
    bool controllaIngressi(int modo);
    // The engine's inputs of a mode, from the controls and the stored rows.
    modCalcoli::IngressiGruppo ingressi(int modo) const;
    // ---- drawing the group's units
    // True when no unit of the group is drawn or the user agrees to erase the drawn ones.
    bool ConfermaCancellazioneDisegno();
    // Erases the group's drawn units and the pipes that end on them; with no unit drawn nothing
    // happens. A failure reaches the command, which shows it.
    struct Cancellati {
        bool eseguita = false; // units were erased
        bool tubi = false;     // pipes went with them
    };
    Cancellati CancellaApparecchiDisegnati();
    // Lays the group's units out on the plan after the layout dialog and the question; gives whether
    // pipes went with the old units it erased.
    bool DisegnaApparecchi();
    // Re-reads the group's drawn units.
    void rileggiDisegnati();
    // The drawing databases a plan step of the form covers: the main and the unit-heater drawings.
    QStringList disegniDelPasso();
    // Until fatto(), the end of its scope means the form's plan step was put back: the caller is told
    // to draw the plan again (the view may still show what the step drew or erased).
    class Annullato {
    public:
        explicit Annullato(mDatiVentilari& forma) : forma_(forma) {}
        ~Annullato();
        Annullato(const Annullato&) = delete;
        Annullato& operator=(const Annullato&) = delete;
        void fatto() const { fatto_ = true; }

    private:
        mDatiVentilari& forma_;
        mutable bool fatto_ = false;
    };
    // Opens the copy dialog on this group; gives its ChiusoConOK.
    bool ApriCopiaDati();

signals:
    // The group's units were erased or drawn on the plan; `tubiCancellati` when pipes that ended on
    // them went too, so that the saved network analyses no longer hold.
    void ApparecchiCambiati(bool tubiCancellati);

private:
    PianoLavoro& piano_;
    qint64 idTermo_ = 0;
    QPointer<QSqlQueryModel> righeChiamante_;
    int rigaChiamante_ = -1;
    QPointer<QItemSelectionModel> selezioneChiamante_;
    LanciCalcolo::Motore motore_ = LanciCalcolo::MotoreDelProgramma();

    bool inCaricamento_ = false;
    bool calcolando_ = false;
    bool calcolato_ = true;
    std::int16_t allineamento_ = 0;
    mAllineamento allineamentoDialogo_;
    mDisegnaVentilari_P disegnoParete_;
    mDisegnaVentilari_S disegnoSoffitto_;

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
