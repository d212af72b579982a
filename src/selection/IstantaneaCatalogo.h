#pragma once

#include "core/AppError.h"
#include "selection/modCalcoli.h"
#include "selection/modCalcoliTipi.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The unit-heater tables of a catalogue (modelliTarvo, TarvoTecnica, modelliQuilmen, QuilmenTecnica)
// and its steam table, read whole into memory once and kept while the file is unchanged, so that
// rating a zone costs arithmetic rather than queries.
//
// Rows are kept as stored: the lookups give exactly what the catalogue's queries gave (same rows,
// same order), and a row is turned into plain values only when a lookup returns it, so an empty
// number or a missing column is the same error naming field and file, raised by the same lookups.
namespace catalogo {

class IstantaneaCatalogo {
public:
    // The snapshot of the catalogue at `percorso`: the one read before while the file's size,
    // modification and change times and SQLite change counter are as they were, otherwise read anew
    // (a missing or damaged file is the database layer's error, naming the path).
    static std::shared_ptr<const IstantaneaCatalogo> di(const QString& percorso);
    // The snapshot of an open catalogue, read anew unless the one kept for its file is current.
    static std::shared_ptr<const IstantaneaCatalogo> di(Database& archivio);

    // Reads the tables of an open catalogue.
    explicit IstantaneaCatalogo(Database& archivio);

    const QString& percorso() const { return percorso_; }

    // Candidates of the calculation modes: the models of a class, coil rows and speed codes. With two
    // codes (8 poles) in ascending size, models of equal size in stored order; with one code in stored
    // order. No code gives no model.
    std::vector<modCalcoli::Modello> ModelliTarvo(const QString& classe, std::int16_t rango,
                                                  const modCalcoli::CodiciVelocita& codici) const;
    std::vector<modCalcoli::Modello> ModelliTarvo() const;
    // The technical rows of a class and coil rows, in stored order.
    std::vector<modCalcoli::Tecnica> TecnicheTarvo(const QString& classe, std::int16_t rango) const;
    std::vector<modCalcoli::Modello> ModelliQuilmen(const QString& classe, std::int16_t velocita) const;
    std::vector<modCalcoli::Modello> ModelliQuilmen() const;
    // The technical rows of a class with the throw and area columns of diffuser n (0 to 4); another
    // diffuser is error 30002.
    std::vector<modCalcoli::Tecnica> TecnicheQuilmen(const QString& classe, int diffusore) const;

    struct ModelloConTecnica {
        modCalcoli::Modello modello;
        std::optional<modCalcoli::Tecnica> tecnica; // none when the catalogue has no technical row for it
    };
    // The first model of a series with that name and class, with its technical row; none when there
    // is no such model.
    std::optional<ModelloConTecnica> ModelloPerNome(bool primaSerie, const QString& nome,
                                                    const QString& classe, int diffusore = 0) const;

    // The steam table, in stored order.
    modCalcoli::TabellaVapore DatiVapore() const;

    // One table as stored: its column names and its rows in stored order.
    struct Tabella {
        QString nome;
        QStringList colonne;
        std::vector<QVariantList> righe;
        // The failure of reading it (a missing table or column), raised by every lookup that needs it.
        std::optional<AppError> errore;
        int colonna(const QString& nome) const; // -1 when the table has no such column
        const Tabella& letta() const;           // the table, or its failure thrown
    };

private:
    QString percorso_;
    Tabella modelliTarvo_;
    Tabella tarvoTecnica_;
    Tabella modelliQuilmen_;
    Tabella quilmenTecnica_;
    Tabella datiVapore_;
};

} // namespace catalogo
