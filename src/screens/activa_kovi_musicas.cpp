/*
 * Builds a small list of music entries and plays the chosen one through a row of hidden clips.
 * Loading the form starts the first clip; a click closes the clips and then looks one up by list
 * index; unloading and destruction both end in closeAll. An error from the first play leaves
 * Form_Load for the caller to handle, while one from a click is caught and shown here.
 */
#include "screens/activa_kovi_musicas.h"

#include <QListWidgetItem>

#include "book/error.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/list_box.h"
#include "runtime/placement.h"
#include "runtime/services/fonts.h"
#include "runtime/services/media_clip.h"
#include "runtime/units.h"
#include "screens/music_tracks.h"

namespace screens {

const QString ActivaKOVImusicas::kCaption = QStringLiteral("Bodrana");
const QString ActivaKOVImusicas::kTrackFailedPrompt =
    QStringLiteral("Não foi possível tocar esta música.\n%1");
const QString ActivaKOVImusicas::kTrackFailedTitle = QStringLiteral("Musica invalida!");

ActivaKOVImusicas::ActivaKOVImusicas(const runtime::Services& services)
    : Form(services, QStringLiteral("ActivaKOVImusicas")) {
  setBorder(Border::None);
  setFormGeometry({3375, 7485, 1560, 540});
  setWindowTitle(kCaption);
  QPalette p = palette();
  p.setColor(QPalette::Window, runtime::bgr(0x00000000));
  setPalette(p);
  setAutoFillBackground(true);

  ListMusicasKovi = new runtime::ListBox(this, QStringLiteral("ListMusicasKovi"));
  ListMusicasKovi->setAccessibleName(QStringLiteral("Músicas"));
  for (const MusicTrack& track : kMusicTracks) {
    auto* item = new QListWidgetItem(QString(track.entryText), ListMusicasKovi);
    // The item data runs one ahead of the list index; the click handler goes by the index, not by
    // this number.
    item->setData(Qt::UserRole, track.listIndex + 1);
  }
  ListMusicasKovi->setExtendedSelection(true);
  ListMusicasKovi->setColors(0x00000000, 0x00FFFFFF);
  ListMusicasKovi->setFont(runtime::formFont(QStringLiteral("Arial Narrow"), 8.25));
  ListMusicasKovi->setFrameShape(QFrame::NoFrame);
  ListMusicasKovi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  runtime::place(ListMusicasKovi, {15, 30, 1545, 510});
  ListMusicasKovi->setVisibleRows(2);
  runtime::onClick(ListMusicasKovi, [this] { ListMusicasKovi_Click(); });

  // Counting starts at 1 because entry 0 means no music and has no clip: kMusicTracks[1] fills
  // m_clips[0], which becomes OLE1.
  for (int k = 1; k <= 7; ++k) {
    auto* clip = new runtime::MediaClip(QString(kMusicTracks[k].fileName), runtime::musicFolder(), this);
    clip->setObjectName(QStringLiteral("OLE%1").arg(k));
    m_clips[k - 1] = clip;
  }
  OLE1 = m_clips[0];
  OLE2 = m_clips[1];
  OLE3 = m_clips[2];
  OLE4 = m_clips[3];
  OLE5 = m_clips[4];
  OLE6 = m_clips[5];
  OLE7 = m_clips[6];
}

// The clips still exist at this point: Qt deletes child objects in the base destructor, after this
// body has run.
ActivaKOVImusicas::~ActivaKOVImusicas() { closeAll(); }

runtime::MediaClip* ActivaKOVImusicas::clip(int k) const {
  // Index 3 gives m_clips[2], which is OLE3; 0, a negative index or 8 gives null, which the click
  // handler takes as silence.
  return k >= 1 && k <= 7 ? m_clips[k - 1] : nullptr;
}

void ActivaKOVImusicas::Form_Load() { OLE1->play(); }

void ActivaKOVImusicas::Form_Unload(int& cancel) {
  (void)cancel;
  closeAll();
}

void ActivaKOVImusicas::closeAll() noexcept {
  for (runtime::MediaClip* c : m_clips)
    if (c) c->close();
}

void ActivaKOVImusicas::ListMusicasKovi_Click() {
  // Closing comes before the lookup, so the old music stops even when the new entry has no clip or
  // fails to play.
  closeAll();
  const int index = ListMusicasKovi->ListIndex();
  runtime::MediaClip* chosen = clip(index);
  if (!chosen) return;
  try {
    chosen->play();
  } catch (const book::Error& e) {
    if (services().dialogs)
      services().dialogs->msgBox(kTrackFailedPrompt.arg(e.description()), 48, kTrackFailedTitle);
  }
}

}  // namespace screens
