/* A Windows program for the tests, built with MinGW-w64 and run through wine: it writes,
   beside itself (its name with ".txt" for ".exe"), its raw command line after its own name,
   then each argument that CommandLineToArgvW reads from that line after the first, all in
   UTF-16, each followed by a NUL. The file appears whole (written aside, then renamed). */
#include <windows.h> /* first: the other headers build on it */

#include <shellapi.h>
#include <wchar.h>

static void put(HANDLE file, const wchar_t *text)
{
    DWORD written;
    WriteFile(file, text, (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)), &written, NULL);
}

int wmain(void)
{
    wchar_t path[MAX_PATH + 8], part[MAX_PATH + 16];
    DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
    if (length < 4)
        return 1;
    wcscpy(path + length - 4, L".txt");
    wcscpy(part, path);
    wcscat(part, L".part");

    /* After the program's own name as Windows programs skip it: up to the closing quote
       when it starts with one, else up to the first blank; then the blanks. */
    const wchar_t *line = GetCommandLineW();
    const wchar_t *rest = line;
    if (*rest == L'"') {
        ++rest;
        while (*rest && *rest != L'"')
            ++rest;
        if (*rest)
            ++rest;
    } else {
        while (*rest && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    while (*rest == L' ' || *rest == L'\t')
        ++rest;

    HANDLE file = CreateFileW(part, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    put(file, rest);
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(line, &count);
    for (int i = 1; arguments && i < count; ++i)
        put(file, arguments[i]);
    CloseHandle(file);
    return MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
