#pragma once

#include "storage/Database.h"

#include <QString>

// Builds large, realistic databases for benchmarks and for trying the program
// on a big collection. Deterministic for a given seed.
struct GeneratorOptions {
    int quotes = 100000;
    int authors = 20000;
    int folders = 1000; // below the root, in a tree four levels deep
    int minText = 50;
    int maxText = 2000;
    unsigned seed = 20261215;
};

void GenerateDatabase(Database& db, const GeneratorOptions& options = {});

// Generates the database into `dir` unless a database generated with the same
// options is already there; returns the directory.
QString EnsureGeneratedDatabase(const QString& dir, const GeneratorOptions& options = {});
