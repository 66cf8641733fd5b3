#pragma once

// The platform services the form run time offers, one file each in this
// folder. They reach the machine (its programs, sound, disks, fonts, clock
// and paths); nothing here knows of forms or controls.
//
//   shell.h       Shell, XdgShell: a document handed to the program of its type
//   media_clip.h  MediaClip, musicFolder(): one music file played once
//   file_lists.h  DriveList, DirList, FileList: the volumes, folders and files
//   fonts.h       formFont(), fontPixels(): a form's fonts as installed here
//   clock.h       Clock, timeText(), IsDate(): today, the time, date texts
//   paths.h       pathSeparator(), joinPath(), lastSeparator()
//
// The services a form calls through an object (shell, clock) are given to it
// in Services below, with the run time's dialogs and forms, so that tests can
// stand in for any of them.

namespace runtime {

class Clock;
class Dialogs;
class Forms;
class Shell;

// The platform services every form is given. Not owned.
struct Services {
  Dialogs* dialogs = nullptr;
  Shell* shell = nullptr;
  Clock* clock = nullptr;
  Forms* forms = nullptr;
};

}  // namespace runtime
