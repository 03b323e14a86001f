#pragma once

#include "SalesDatabase.h"

struct AppContext;
class SecretStore;
class QWidget;

// At start, when "Vente.ven" does not open with any kept password: the password question,
// again until the base opens or the seller cancels, then the offer to keep the password in
// the desktop keyring (for the next starts and kadrun-tool); without a keyring, the question
// says so and nothing is offered.
class DatabaseUnlock
{
public:
    // first: the open tried with the kept passwords. True when the base is open.
    static bool askUntilOpen(AppContext &ctx, SalesDatabase &database, SecretStore &store,
                             const SalesDatabase::OpenOutcome &first, QWidget *parent = nullptr);
    // The path as the question shows it: native separators, never broken by a wrapped line.
    static QString unbreakablePath(const QString &path);
};
