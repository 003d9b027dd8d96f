// A Windows program for the tests: starts the program named by its first
// argument with the arguments after it and one more, "x", a lone surrogate
// and "y", which no shell and no Wine command line can give; waits for it
// and ends with its status. Its standard streams are the program's.
//
//   lone_surrogate.exe PROGRAM [ARGUMENT...]
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 125;
  std::wstring command;
  for (int i = 1; i < argc; ++i) command += L"\"" + std::wstring(argv[i]) + L"\" ";
  command += L"x";
  command += static_cast<wchar_t>(0xD800);
  command += L"y";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return 126;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 127;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
