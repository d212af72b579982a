// Makes the master job database from the schema script that the core library carries:
//     make_master OUTPUT
#include "core/AppError.h"
#include "core/JobDatabase.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the SQL driver is a plugin, loaded through the application
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_master OUTPUT\n");
        return 2;
    }
    try {
        JobDatabase::createFromSchema(QString::fromLocal8Bit(argv[1]));
    } catch (const AppError& error) {
        std::fprintf(stderr, "make_master: %s\n", error.what());
        return 1;
    }
    return 0;
}
