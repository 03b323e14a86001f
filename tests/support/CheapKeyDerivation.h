#pragma once

#include "SqlConnection.h"

#include <QtGlobal>

namespace CheapKeyDerivation {
// The rounds of the bases made by the tests: a few, or the engine's own count (0) when
// KADRUN_TEST_ENGINE_KEYS is set, to measure what the cheap derivation saves.
inline int rounds()
{
    return qEnvironmentVariableIsSet("KADRUN_TEST_ENGINE_KEYS") ? 0 : 2;
}
} // namespace CheapKeyDerivation

// While it lives, bases are made and opened with the program's own key derivation: for
// files that another program (kadrun-tool, the sqlcipher shell) must open.
class ProductKeyDerivation
{
public:
    ProductKeyDerivation() { SqlConnection::setKeyDerivationRounds(0); }
    ~ProductKeyDerivation() { SqlConnection::setKeyDerivationRounds(CheapKeyDerivation::rounds()); }
    ProductKeyDerivation(const ProductKeyDerivation &) = delete;
    ProductKeyDerivation &operator=(const ProductKeyDerivation &) = delete;
};
