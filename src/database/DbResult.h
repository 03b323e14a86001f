#pragma once

#include "DbStatus.h"

#include <utility>

// A value read from the database together with the outcome of the read. When the status
// is a failure the value is the default one (an empty list, no sale, 0).
template <typename T> struct DbResult
{
    DbStatus status;
    T value{};

    explicit operator bool() const { return status.ok; }
    static DbResult success(T v) { return {DbStatus::success(), std::move(v)}; }
    static DbResult failure(const DbStatus &why) { return {why, T{}}; }
};
