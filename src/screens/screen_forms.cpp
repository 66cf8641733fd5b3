/*
 * Ties each companion form's name to a function that creates it, so other code can show a screen
 * by name without including its class.
 */
#include "screens/screen_forms.h"

#include "runtime/forms.h"
#include "screens/activa_kovi_musicas.h"
#include "screens/despedida.h"
#include "screens/ficha_autor.h"
#include "screens/indice.h"
#include "screens/prefacio.h"
#include "screens/resumo.h"

namespace screens {

void registerForms(runtime::Forms& forms) {
  // Registering builds no screen: the lambda captures nothing and gets its services only when it
  // is called.
  forms.registerForm(kFichaAutor, [](const runtime::Services& s) { return new FichaAutor(s); });
  forms.registerForm(kResumo, [](const runtime::Services& s) { return new Resumo(s); });
  forms.registerForm(kPrefacio, [](const runtime::Services& s) { return new Prefacio(s); });
  forms.registerForm(kIndice, [](const runtime::Services& s) { return new Indice(s); });
  forms.registerForm(kActivaKOVImusicas, [](const runtime::Services& s) { return new ActivaKOVImusicas(s); });
  forms.registerForm(kDespedida, [](const runtime::Services& s) { return new Despedida(s); });
}

}  // namespace screens
