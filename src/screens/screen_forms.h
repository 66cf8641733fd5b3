#pragma once

#include <QString>

namespace runtime {
class Forms;
}

namespace screens {

// The names of the companion forms.
inline const QString kFichaAutor = QStringLiteral("FichaAutor");
inline const QString kResumo = QStringLiteral("Resumo");
inline const QString kPrefacio = QStringLiteral("Prefacio");
inline const QString kIndice = QStringLiteral("Indice");
inline const QString kActivaKOVImusicas = QStringLiteral("ActivaKOVImusicas");
inline const QString kDespedida = QStringLiteral("Despedida");

// Registers the six companion forms with forms: each is created by its
// first Show and destroyed by its Unload.
void registerForms(runtime::Forms& forms);

}  // namespace screens
