#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
namespace catalogo {
class Catalogo;
}
namespace grid {
class DataGrid;
}

// The door air-curtain unit picker: the catalogue's units whose water-temperature class suits the
// job's supply temperature (class 1 above 100 degC, class 2 up to it, class 3 always), by name, with
// the coil-tube material. It computes and writes nothing: the caller rates and stores the unit.
//
// Callers set SetProgetto, DBName, TempMandata, USPId, Aggiornamento and MaterialeTubi, call ApriScelta,
// then read ChiusoConOK and, when it is true, USPId, USPNome and MaterialeTubi.
class mSceltaUSP : public QDialog {
    Q_OBJECT
public:
    explicit mSceltaUSP(QWidget* parent = nullptr);
    ~mSceltaUSP() override;

    void SetProgetto(QWidget* progetto) { progetto_ = progetto; }
    void setDBName(const QString& percorso) { dbName_ = percorso; }
    const QString& DBName() const { return dbName_; }
    void setTempMandata(double t) { tempMandata_ = t; }
    double TempMandata() const { return tempMandata_; }
    void setUSPId(std::int32_t id) { uspId_ = id; }
    std::int32_t USPId() const { return uspId_; }
    const QString& USPNome() const { return uspNome_; }
    // 1 steel, 2 copper.
    void setMaterialeTubi(std::int16_t materiale) { materialeTubi_ = materiale; }
    std::int16_t MaterialeTubi() const { return materialeTubi_; }
    void setAggiornamento(bool aggiornamento) { aggiornamento_ = aggiornamento; }
    bool Aggiornamento() const { return aggiornamento_; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    // Loads the list from the catalogue and shows the dialog modally, positioned on the model USPId (when
    // above 0) with the material MaterialeTubi; returns when it has closed. The material argument is
    // not used: the callers set MaterialeTubi first. A catalogue that cannot be opened is an error.
    void ApriScelta(std::int32_t uspId, std::int16_t materiale);

    // Controls, for the tests.
    grid::DataGrid* SSDBGrid1 = nullptr;
    QGroupBox* frfmTipoTubi = nullptr;
    QRadioButton* optMateriale[2] = {nullptr, nullptr};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carica();
    void primaAttivazione();
    void cmdOK_Click();

    QPointer<QWidget> progetto_;
    QString dbName_;
    double tempMandata_ = 0;
    std::int32_t uspId_ = 0;
    QString uspNome_;
    std::int16_t materialeTubi_ = 1;
    bool aggiornamento_ = false;
    bool chiusoConOK_ = false;

    std::unique_ptr<catalogo::Catalogo> archivio_;
    std::unique_ptr<QSqlQueryModel> modelli_;
    bool primaAttivazione_ = false;
};
