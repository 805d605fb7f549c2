// Installation services: drive letters and numbers, free disk space, the
// check of a DOS install path, the install directory tree "<path>\VELQUORI",
// copying files with a progress bar, copying the files of a copy list and
// writing the main ini file from a template, both chosen by the
// installation size, and changing into the install directory.
#pragma once

#include <cstdint>
#include <string>

// The chosen installation size in bytes: the free space demanded, and the
// key of the copy list and the ini template (8, 40 or 75 million bytes;
// other values choose neither).
extern int32_t InstallSize;
constexpr int32_t kInstallMinimal = 8000000, kInstallMedium = 40000000, kInstallMaximal = 75000000;

// 3..26 for a path starting with a drive letter C..Z (upper case), -1 else.
int DriveToNumber(const char* path);
// The letter of a drive number 3..26; C for any other number.
std::string NumberToDrive(int drive);
// Free bytes on the drive (1 = A), -1 when it cannot be told.
int64_t FreeDiskSpace(int drive);

enum InstallPathCode {
  PathAcceptable = 0,
  PathBadDrive = 1,
  PathNoBackslash = 2,
  PathNameTooLong = 3,
  PathExtensionTooLong = 4,
  PathNoSpace = 5,
};
// Cuts a trailing backslash (before the first blank or the end), gives the
// drive part (text before the first colon, at most 9 characters) and
// judges the path.
int CheckInstallPath(std::string& path, std::string& drive);
// Creates each level of "<base>\VELQUORI" below the drive.
void CreateInstallDirs(const std::string& base);
// Copies prefix + name to target prefix + name in blocks of 1024 bytes
// under a caption box with a progress bar, with the source's date and
// time; 0 copied, 1 when the source does not open, the target cannot be
// created or a block fails (the part written is removed).
int CopyFileWithProgress(const std::string& sourcePrefix, const std::string& targetPrefix,
                         const std::string& name);
// Copies every file of the copy list the size chooses into the install
// directory.
void InstallByScript(const std::string& installDir);
// Writes "<base>\VELQUORI\tarq.ini" from the template the size chooses,
// with its placeholders filled (the source path on the current drive);
// without a template nothing is written.
void WriteInstallScript(const std::string& base, const std::string& sourceDir);
// Makes the path's drive the current drive, then the path the current
// directory: files named without a directory are found there afterwards.
// A path that names no folder changes the drive alone.
void ChangeToInstallDir(std::string path);
