#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

class Database;
class QLabel;
class QSqlQueryModel;
namespace grid {
class DataGrid;
}

// The balancing-valve list (`StampaDPBilanciamento`) of a job: node numbers of each unit's supply
// segment, its flow and the drop its valve adds. Read-only, closed by its frame. Choosing a row shows
// that segment in the project window's pipe grid.
class mDpBilanciamento : public QDialog {
public:
    // What the dialog asks of the project window: its pipe grid moved to the first row whose node
    // numbers are `nodi` (left where it is when none has them).
    class Progetto {
    public:
        virtual ~Progetto() = default;
        virtual void MostraTratto(const QString& nodi) = 0;
    };

    explicit mDpBilanciamento(QWidget* parent = nullptr);
    ~mDpBilanciamento() override;

    // The job database's path; set before Form_Load reads the list.
    void setDBName(const QString& percorso) { dbName_ = percorso; }
    void SetProgetto(Progetto* progetto) { progetto_ = progetto; }

    // Reads the list from the job and translates the dialog.
    void Form_Load();
    // The current row moved: the window shows its segment.
    void grdBilanciamenti_CambioRiga(int riga);

    QPointer<grid::DataGrid> grdBilanciamenti;
    QPointer<QLabel> lblTitolo;

private:
    QString dbName_;
    Progetto* progetto_ = nullptr;
    std::shared_ptr<Database> db_; // kept beside the model that reads through its connection
    std::unique_ptr<QSqlQueryModel> dbBilanciamenti_;
};
