#pragma once

#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "WindowFixture.h"

#include <memory>

// A window fixture for test classes that make it again before each test function
// (freshContext() in init(), endContext() in cleanup()): the fixture, the settings of its
// application folder and the sales database.
struct WindowTestContext
{
    QString home = scratchHome();
    std::unique_ptr<WindowFixture> fixture;
    ScriptedInteraction *interaction = nullptr;
    AppContext *ctx = nullptr;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SalesDatabase> database;

    // Before each test function: everything new, nothing shown yet.
    void freshContext()
    {
        endContext();
        fixture = std::make_unique<WindowFixture>();
        home = fixture->home;
        interaction = &fixture->interaction;
        ctx = &fixture->ctx;
        settings = std::make_unique<SettingsStore>();
        settings->remove(ApplicationTitle);
        database = std::make_unique<SalesDatabase>(home);
    }

    // After each test function: fails it when a scripted answer was never used.
    void endContext()
    {
        database.reset();
        settings.reset();
        interaction = nullptr;
        ctx = nullptr;
        fixture.reset();
    }

    // The texts of the message boxes shown so far, in order.
    QStringList &shown() { return fixture->shown; }
    void answer(const QString &button) { fixture->answer(button); }
    void expectMessage() { fixture->expectMessage(); }
    static QString messageOf(const QDialog &box) { return WindowFixture::messageOf(box); }
};
