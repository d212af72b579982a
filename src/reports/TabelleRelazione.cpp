#include "reports/TabelleRelazione.h"

#include "core/Database.h"
#include "core/Rounding.h"

#include <QSqlRecord>

SorgenteRighe::SorgenteRighe(QStringList campi, std::vector<QVariantList> righe)
    : campi_(std::move(campi)), righe_(std::move(righe)) {}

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

QVariant SorgenteRighe::valore(int riga, const QString& campo) const {
    if (riga < 0 || riga >= conta()) {
        return {};
    }
    const int colonna = campi_.indexOf(campo);
    if (colonna >= 0) {
        return righe_[riga].value(colonna);
    }
    for (int i = 0; i < campi_.size(); ++i) {
        if (campi_[i].compare(campo, Qt::CaseInsensitive) == 0) {
            return righe_[riga].value(i);
        }
    }
    return {};
}

RegolaValore valoreCampo(const QString& campo) {
    return
        [campo](const RigaTabella& riga, const QLocale& locale) { return TestoValore(riga[campo], locale); };
}

RegolaValore valoreFormato(const QString& campo, int decimali) {
    return [campo, decimali](const RigaTabella& riga, const QLocale& locale) {
        return TestoValore(riga[campo], decimali, locale);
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
    std::int32_t bordo = 0;
    for (const std::int16_t l : larghezze) {
        // The writer's own rule: the running edge is rounded (half to even) after every addition.
        bordo = CLng(l * 0.01 * larghezzaCarta + bordo);
        bordi.append(bordo);
    }
    return bordi;
}
