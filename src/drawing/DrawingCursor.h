#pragma once

#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "platform/cad/DrawingStore.h"

#include <QString>

// The few steps every plan procedure takes on the control: open a database in the one work area,
// close it, walk a section from the record Seek found, and read a coordinate field as a number.
namespace DrawingCursor {

inline void openDatabase(DrawingStore& dbc, const QString& path) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(path);
}

// The same, unless the control has that database open already: a procedure that leaves it open for
// the next step of its command finds it as it left it, without writing it first.
inline void openUnlessOpen(DrawingStore& dbc, const QString& path) {
    if (dbc.isOpen() && dbc.openPath() == path) {
        dbc.SelectWorkArea(1);
    } else {
        openDatabase(dbc, path);
    }
}

// Closing writes the database's changes.
inline void closeDatabase(DrawingStore& dbc) {
    dbc.OpenDrawingDb(QString());
}

// Keeps a database open in the control for a scope. Closing writes the database, so a step that ends
// normally closes it with close(), where a failed write reaches the caller; leaving the scope early
// (a failure) still closes it, quietly, because the first failure is the one the caller hears of.
class OpenDatabase {
public:
    OpenDatabase(DrawingStore& dbc, const QString& path) : dbc_(dbc) { openDatabase(dbc_, path); }
    ~OpenDatabase() {
        if (!closed_) {
            try {
                closeDatabase(dbc_);
            } catch (...) {
                // See above: an earlier failure is already on its way.
            }
        }
    }
    void close() {
        closed_ = true;
        closeDatabase(dbc_);
    }
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;

private:
    DrawingStore& dbc_;
    bool closed_ = false;
};

// True while the current record belongs to the section.
inline bool inSection(const DrawingStore& dbc, const QString& section) {
    return dbc.GetField(QStringLiteral("SECTION")) == section && !dbc.Eof();
}

// Makes the entity with that id current; false when it is not there, and for an empty id, whose
// key alone would find the section's first record.
inline bool seekEntity(DrawingStore& dbc, const QString& id) {
    if (id.isEmpty()) {
        return false;
    }
    dbc.Seek(QStringLiteral("E") + id);
    return dbc.Found();
}

// A field of the current record as a number, the way stored coordinates are read.
inline double field(const DrawingStore& dbc, const char* name) {
    return modGenerale::ValoreNumerico(dbc.GetField(QLatin1String(name)));
}

// Writes a number into a field of the current record in the stored form: general format with a
// decimal point, whatever the user's number format.
inline void setNumber(DrawingStore& dbc, const char* name, double value) {
    dbc.SetField(QLatin1String(name), modGenerale::NumeroInTesto(generalFormat(value)));
}

} // namespace DrawingCursor
