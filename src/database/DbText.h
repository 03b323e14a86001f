#pragma once

#include "PhraseTable.h"

#include <QString>

#include <vector>

// What the storage layer has to say, by code: each is a message phrase (StorageMessages in
// PhraseTable.h), so that the window or the tool that shows it does so in the seller's
// language.
enum class DbMessage
{
    None = -1, // no phrase: the text is given as it is (a path, the engine's own words)
    BaseMissing = StorageMessages::BaseMissing,
    NotSalesBase = StorageMessages::NotSalesBase,
    BaseWrongPassword = StorageMessages::BaseWrongPassword,
    BaseDamaged = StorageMessages::BaseDamaged,
    BaseBusy = StorageMessages::BaseBusy,
    BaseReadOnly = StorageMessages::BaseReadOnly,
    BaseCannotOpen = StorageMessages::BaseCannotOpen,
    BaseAccessDenied = StorageMessages::BaseAccessDenied,
    DiskFull = StorageMessages::DiskFull,
    BaseReadWriteError = StorageMessages::BaseReadWriteError,
    BaseError = StorageMessages::BaseError,
    ProductGone = StorageMessages::ProductGone,
    TypeNotNumber = StorageMessages::TypeNotNumber,
    SaleGone = StorageMessages::SaleGone,
    CopyOverBase = StorageMessages::CopyOverBase,
    CopyNotWritten = StorageMessages::CopyNotWritten,
    CopyFailedThen = StorageMessages::CopyFailedThen,
    CopyFailed = StorageMessages::CopyFailed,
    ReplaceDuringChange = StorageMessages::ReplaceDuringChange,
    NotReplaced = StorageMessages::NotReplaced,
    BaseDamagedBecause = StorageMessages::BaseDamagedBecause,
    PasswordDuringChange = StorageMessages::PasswordDuringChange,
    PasswordNotChanged = StorageMessages::PasswordNotChanged,
    OldPasswordStays = StorageMessages::OldPasswordStays,
    FolderNotMade = StorageMessages::FolderNotMade,
    SafetyCopyFailed = StorageMessages::SafetyCopyFailed,
    FileWrongPassword = StorageMessages::FileWrongPassword,
    FileDamaged = StorageMessages::FileDamaged,
    FileBusy = StorageMessages::FileBusy,
    FileCannotOpen = StorageMessages::FileCannotOpen,
    FileUnreadable = StorageMessages::FileUnreadable,
    FileMissing = StorageMessages::FileMissing,
    FileNotSales = StorageMessages::FileNotSales,
    FilePlainDatabase = StorageMessages::FilePlainDatabase,
    FileLacksSales = StorageMessages::FileLacksSales,
    FileDamagedBecause = StorageMessages::FileDamagedBecause,
    ForeignTable = StorageMessages::ForeignTable,
    ForeignIndex = StorageMessages::ForeignIndex,
    HasTrigger = StorageMessages::HasTrigger,
    HasView = StorageMessages::HasView,
    HasUnknownObject = StorageMessages::HasUnknownObject,
    TableMissing = StorageMessages::TableMissing,
    TableColumns = StorageMessages::TableColumns,
    QuotedName = StorageMessages::QuotedName,
    FileAndReason = StorageMessages::FileAndReason,
    Cancelled = StorageMessages::Cancelled,
};

// A message of the storage layer: its code and what fills its %1, %2... Each of those is
// a message of its own, or a text given as it is.
class DbText
{
public:
    DbText() = default;
    // A text given as it is.
    DbText(const QString &literal) : m_literal(literal) {} // NOLINT: a text is a message
    DbText(DbMessage id, std::vector<DbText> arguments = {})
        : m_id(id), m_arguments(std::move(arguments))
    {
    }
    // A file's path as the messages name it (between quotes).
    static DbText path(const QString &path);

    DbMessage id() const { return m_id; }
    const std::vector<DbText> &arguments() const { return m_arguments; }
    bool isEmpty() const { return m_id == DbMessage::None && m_literal.isEmpty(); }
    // Whether the message or one of its arguments is id.
    bool mentions(DbMessage id) const;

    // The message in the phrases' language.
    QString text(const PhraseTable &phrases) const;
    // The message in the built-in French phrases (logs, checks).
    QString defaultText() const;

    friend bool operator==(const DbText &, const DbText &) = default;

private:
    DbMessage m_id = DbMessage::None;
    QString m_literal;
    std::vector<DbText> m_arguments;
};
