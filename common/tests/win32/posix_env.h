// setenv(3) and unsetenv(3) for Windows, whose C runtime has only
// _putenv_s. Included ahead of every test source of the Windows build.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);
#ifdef __cplusplus
}
#endif
