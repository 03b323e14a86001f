// Linked into every test that can reach the database: the bases a test makes derive their
// key in a few rounds instead of the engine's deliberately slow count, which would otherwise
// be most of the time of every test that opens a base. Files of the program itself keep the
// engine's derivation (tst_SalesDatabaseFiles checks both). A test that hands its bases to
// another program (kadrun-tool, the sqlcipher shell) opens them as the program does:
// ProductKeyDerivation in CheapKeyDerivation.h.
#include "CheapKeyDerivation.h"

namespace {
[[maybe_unused]] const bool cheapKeys =
    SqlConnection::setKeyDerivationRounds(CheapKeyDerivation::rounds());
} // namespace
