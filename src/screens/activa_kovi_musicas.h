#pragma once

#include <array>

#include "runtime/form.h"

namespace runtime {
class ListBox;
class MediaClip;
}  // namespace runtime

namespace screens {

// The music chooser "Bodrana": a borderless black screen at 3375,7485
// (1560x540 twips), not in the task bar, whose one visible control is the
// list ListMusicasKovi of the eight entries of kMusicTracks (item data 1 to
// 8). The seven hidden clips OLE1 to OLE7 each name one music file in
// runtime::musicFolder(); OLEk plays the entry of list index k.
//
// Opening the chooser plays OLE1; a click on an entry closes all seven
// clips and plays that entry's clip (nothing for "1 - Sem Musica"); the
// chooser's unload closes the clips, so "Musica OFF" leaves silence at once.
class ActivaKOVImusicas : public runtime::Form {
  Q_OBJECT
 public:
  explicit ActivaKOVImusicas(const runtime::Services& services);
  ~ActivaKOVImusicas() override;

  // Plays OLE1. Throws book::Error when its file is missing or is not MP3
  // music: the load then fails and the error goes to whoever showed the
  // chooser (the "Musica ON" trap).
  void Form_Load() override;
  // Closes every clip: the music stops as the chooser goes.
  void Form_Unload(int& cancel) override;

  // Closes OLE1..OLE7 in order, then plays OLEk for ListIndex k from 1 to
  // 7; list index 0 ("1 - Sem Musica") or no current entry leaves silence.
  // A track that cannot be played leaves silence and shows
  // kTrackFailedPrompt (the player's reason appended) with 48 and title
  // kTrackFailedTitle; the chooser stays open for another choice.
  void ListMusicasKovi_Click();

  // The clip of container OLEk, k from 1 to 7.
  runtime::MediaClip* clip(int k) const;

  static const QString kCaption;            // "Bodrana"
  static const QString kTrackFailedPrompt;  // "Não foi possível tocar esta música.\n%1"
  static const QString kTrackFailedTitle;   // "Musica invalida!"

  runtime::ListBox* ListMusicasKovi = nullptr;
  runtime::MediaClip* OLE1 = nullptr;
  runtime::MediaClip* OLE2 = nullptr;
  runtime::MediaClip* OLE3 = nullptr;
  runtime::MediaClip* OLE4 = nullptr;
  runtime::MediaClip* OLE5 = nullptr;
  runtime::MediaClip* OLE6 = nullptr;
  runtime::MediaClip* OLE7 = nullptr;

 private:
  void closeAll() noexcept;
  std::array<runtime::MediaClip*, 7> m_clips{};
};

}  // namespace screens
