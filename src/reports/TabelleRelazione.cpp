/*
 * Reads a query whole into memory, gives its cells back by field name or column index, and builds
 * the rules that turn those cells into text. SorgenteRighe::leggi fills a source, RigaTabella
 * points at one of its rows, and a rule from valoreCampo or valoreFormato reads its field through
 * a Campo kept in the closure. Column widths are summed into edges independently of the rows.
 */
#include "reports/TabelleRelazione.h"

#include "core/Database.h"
#include "core/Rounding.h"

#include <QSqlRecord>

SorgenteRighe::SorgenteRighe(QStringList campi, std::vector<QVariantList> righe)
    : campi_(std::move(campi)), righe_(std::move(righe)) {
    // The first of two names that differ only in case wins, as a query's field lookup does.
    for (int i = campi_.size() - 1; i >= 0; --i) {
        // Running backwards matters because insert replaces an existing key: with fields Id, Nome,
        // ID, index 2 goes in first and index 0 then overwrites it.
        indici_.insert(campi_[i].toLower(), i);
    }
}

SorgenteRighe SorgenteRighe::leggi(Database& db, const QString& sql, const QVariantList& valori) {
    Query q = db.query(sql, valori);
    const QSqlRecord& record = q.record();
    QStringList campi;
    for (int i = 0; i < record.count(); ++i) {
        campi.append(record.fieldName(i));
    }
    std::vector<QVariantList> righe;
    while (q.next()) {
        QVariantList riga;
        riga.reserve(campi.size());
        for (int i = 0; i < campi.size(); ++i) {
            riga.append(q.value(i));
        }
        righe.push_back(std::move(riga));
    }
    return SorgenteRighe(std::move(campi), std::move(righe));
}

int SorgenteRighe::indice(const QString& campo) const {
    return indici_.value(campo.toLower(), -1);
}

QVariant SorgenteRighe::valore(int riga, int colonna) const {
    // The column needs no upper check here: the list's value() gives an invalid QVariant past the
    // end.
    if (riga < 0 || riga >= conta() || colonna < 0) {
        return {};
    }
    return righe_[static_cast<size_t>(riga)].value(colonna);
}

QVariant SorgenteRighe::valore(int riga, const QString& campo) const {
    return valore(riga, indice(campo));
}

namespace {

// A field of the row, its column looked up once per source rather than at every cell.
class Campo {
public:
    explicit Campo(QString nome) : nome_(std::move(nome)) {}
    QVariant operator()(const RigaTabella& riga) {
        // The cached column holds while rows come from the same source address; a source at
        // another address triggers a new lookup.
        if (&riga.sorgente() != sorgente_) {
            sorgente_ = &riga.sorgente();
            colonna_ = sorgente_->indice(nome_);
        }
        return sorgente_->valore(riga.riga(), colonna_);
    }

private:
    QString nome_;
    const SorgenteRighe* sorgente_ = nullptr;
    int colonna_ = -1;
};

} // namespace

RegolaValore valoreCampo(const QString& campo) {
    return [c = Campo(campo)](const RigaTabella& riga, const QLocale& locale) mutable {
        return TestoValore(c(riga), locale);
    };
}

RegolaValore valoreFormato(const QString& campo, int decimali) {
    return [c = Campo(campo), decimali](const RigaTabella& riga, const QLocale& locale) mutable {
        return TestoValore(c(riga), decimali, locale);
    };
}

QVector<std::int16_t> DefinizioneTabella::larghezze() const {
    QVector<std::int16_t> l;
    l.reserve(static_cast<int>(colonne.size()));
    for (const ColonnaTabella& c : colonne) {
        l.append(c.larghezza);
    }
    return l;
}

QVector<int> bordiColonne(const QVector<std::int16_t>& larghezze, int larghezzaCarta) {
    QVector<int> bordi;
    // Widths 33, 33 and 34 over 9638 give the edges 3181, 6362 and 9639: each rounding carries
    // into the next sum, so the last edge can miss the paper width by a twip.
    std::int32_t bordo = 0;
    for (const std::int16_t l : larghezze) {
        // The writer's own rule: the running edge is rounded (half to even) after every addition.
        bordo = CLng(l * 0.01 * larghezzaCarta + bordo);
        bordi.append(bordo);
    }
    return bordi;
}
