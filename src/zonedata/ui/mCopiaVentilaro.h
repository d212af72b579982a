#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QSqlQueryModel;
class RowBinding;
namespace grid {
class DataGrid;
} // namespace grid

// The copy dialog: lists every zone (mode 1) or unit-heater group (mode 2) of the job but the one being
// edited, and copies the chosen one's data into it through the caller's binding (CopiaDati).
//
// Calling protocol: setNomeProgetto, setIdSRC, setModo, SetDataControl (the caller's binding, on the row
// to overwrite), show the dialog modally, then read ChiusoConOK: true when a row was copied.
class mCopiaVentilaro : public QDialog {
    Q_OBJECT
public:
    explicit mCopiaVentilaro(QWidget* parent = nullptr);
    ~mCopiaVentilaro() override;

    void setNomeProgetto(const QString& percorso) { nomeProgetto_ = percorso; }
    const QString& NomeProgetto() const { return nomeProgetto_; }
    void setIdSRC(qint64 id) { idSrc_ = id; }
    void setModo(int modo) { modo_ = modo; }
    // Not owned; it must outlive the dialog's showing. The list is read on its connection, so that the
    // copy and the list see the same job.
    void SetDataControl(RowBinding* binding) { binding_ = binding; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    // ---- handlers, as the controls call them
    void cmdCopia_Click();
    void cmdAnnulla_Click();
    // A double click on a row of either grid: copies from it at once.
    void grdElenco_DblClick(int riga);
    void reject() override;

    // ---- controls, for the tests
    QLabel* lblCaption = nullptr;
    QLabel* lblDirezione = nullptr;
    grid::DataGrid* grdElencoZone = nullptr;
    grid::DataGrid* grdElencoTermo = nullptr;
    QPushButton* cmdCopia = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    grid::DataGrid* grigliaVisibile() const;

    QString nomeProgetto_;
    qint64 idSrc_ = 0;
    int modo_ = 1;
    RowBinding* binding_ = nullptr;
    bool chiusoConOK_ = false;
    std::unique_ptr<QSqlQueryModel> dbDatiVentorSrc_;
};
