#pragma once

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/cRTF.h"

#include <QTemporaryDir>
#include <memory>

// A job database made from the job schema in a temporary folder, for the report benchmarks, which
// write their RTF files beside it.
struct LavoroRelazione {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;

    LavoroRelazione() {
        const QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
        JobDatabase::createFromSchema(path);
        db = JobDatabase::open(path);
    }
    // The file `nome` in the job's folder.
    QString file(const char* nome) const { return dir.filePath(QLatin1String(nome)); }
};

// Makes `rtf` write over the file at `path` and leave it unopened when closed, as each iteration of a
// report benchmark writes it.
inline void scriviSopra(cRTF& rtf, const QString& path) {
    rtf.AutoOpen = false;
    rtf.OverWrite = true;
    rtf.setFileName(path);
}
