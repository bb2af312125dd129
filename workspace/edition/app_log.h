#pragma once

#include "dao/unit_debugger.h"

namespace velmark {

/// The program's trace, and the errors and dumps that only a developer is shown.
class AppLog
{
public:
    AppLog();

    static bool InDevelMode() { return TblAppDebugger::DevelopmentMode(); }
    TblAppDebugger& debugger() { return m_debugger; }

    /// Never throws: a trace that cannot be written must not stop the work that it traces.
    void DebugLog(const QString& message);
    /// A box in developer mode, else a trace line.
    void develErrorElseDebugLog(const QString& message);
    /// In developer mode, writes a file of this name in the root of the system drive.
    void DebugFile(const QString& fileName, const QString& data, const QString& additionalData = {});

private:
    TblAppDebugger m_debugger;
};

} // namespace velmark
