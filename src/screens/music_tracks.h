#pragma once

#include <QLatin1String>

#include <array>

namespace screens {

// One entry of the music chooser's list. The entry at list index k from 1
// to 7 plays the clip of container OLEk, whose music file is `fileName`:
// the entry's title without blanks followed by ".mp3". List index 0 is
// silence and has no file (empty fileName).
struct MusicTrack {
  int listIndex;
  QLatin1String entryText;
  QLatin1String fileName;
};

// The eight entries in list order. The files are made by
// sample/music/make_music.sh, which must name the same files.
inline constexpr std::array<MusicTrack, 8> kMusicTracks{{
    {0, QLatin1String("1 - Sem Musica"), QLatin1String("")},
    {1, QLatin1String("2 - Kovi"), QLatin1String("Kovi.mp3")},
    {2, QLatin1String("3 - Mar Azul"), QLatin1String("MarAzul.mp3")},
    {3, QLatin1String("4 - Luar de Prata"), QLatin1String("LuardePrata.mp3")},
    {4, QLatin1String("5 - Noite Calma"), QLatin1String("NoiteCalma.mp3")},
    {5, QLatin1String("6 - Vento Norte"), QLatin1String("VentoNorte.mp3")},
    {6, QLatin1String("7 - Chuva Leve"), QLatin1String("ChuvaLeve.mp3")},
    {7, QLatin1String("8 - Sol Poente"), QLatin1String("SolPoente.mp3")},
}};

}  // namespace screens
