#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class Database;
class QLabel;
class QPushButton;
class QSqlQueryModel;
namespace grid {
class DataGrid;
}

// The results picker: the candidates the automatic selection listed for a zone, in the wall grid (with
// the proposed rows) or the ceiling grid (with the note on the throw and the candidates whose throw
// suits the mounting height in green). It writes nothing: OK answers the current candidate, which the
// caller copies into the group's record (ProponiModello::CopiaNelGruppo).
//
// The unit-heater form sets NomeProgetto, IDVentilaro and TipoInstallazione, shows the dialog modally
// and reads Scelta. Every way of leaving other than OK answers nothing: the Annulla button, the
// window's close box or Esc, and an empty candidate list (reported first), so the form never goes on
// as if a model had been chosen.
class mRisultatiProponiModello : public QDialog {
    Q_OBJECT
public:
    explicit mRisultatiProponiModello(QWidget* parent = nullptr);
    ~mRisultatiProponiModello() override;

    // The job database; opening it binds both grids.
    void setNomeProgetto(const QString& percorso);
    // The group whose record OK fills (DatiVentilari.ID).
    void setIDVentilaro(qint64 id);
    // The group's position text as stored: text 104 of the job's language means wall units.
    void setTipoInstallazione(const QString& testo);

    // The answer, read after the dialog has closed: the candidate OK chose (its row in
    // RisultatiProponiModello), none when the dialog was left otherwise.
    std::optional<qint64> Scelta() const { return scelta_; }

    // Controls, for the tests.
    grid::DataGrid* SSDBGrid1 = nullptr; // wall units
    grid::DataGrid* SSDBGrid2 = nullptr; // ceiling units
    QLabel* lblNota = nullptr;
    QPushButton* cmdSeleziona = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    bool muroVisibile() const { return parete_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carica();
    void primaAttivazione();
    void cmdSeleziona_Click();
    void cmdAnnulla_Click();
    grid::DataGrid* gridVisibile() const;

    QString nomeProgetto_;
    qint64 idVentilaro_ = 0;
    QString tipoInstallazione_;
    std::shared_ptr<Database> lavoro_;
    std::unique_ptr<QSqlQueryModel> risultati_;
    std::optional<double> altezzaPosa_;
    bool parete_ = true;
    bool caricato_ = false;
    bool primaAttivazione_ = false;
    std::optional<qint64> scelta_;
};
