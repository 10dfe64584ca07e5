#include "text/uninstall_texts.h"

namespace quarnel {

std::string uninstall_refusal_text(UninstallRefusal refusal, std::string_view folder, Lang lang) {
  const bool en = lang == Lang::en;
  std::string text = "quarnel-launcher: ";
  switch (refusal) {
    case UninstallRefusal::NotAnInstallation:
      text += folder;
      text += en ? " is not a Quarnel of Vormi installation (it has no launcher.json and no "
                   ".quarnel_launcher folder). Nothing was removed."
                 : " não é uma instalação de Quarnel of Vormi (não tem launcher.json nem a pasta "
                   ".quarnel_launcher). Nada foi apagado.";
      break;
    case UninstallRefusal::CannotAsk:
      text += en ? "the uninstall question cannot be shown here (no display). Nothing was "
                   "removed. To uninstall without the question, add --yes."
                 : "a pergunta da desinstalação não pode ser mostrada aqui (sem tela). Nada foi "
                   "apagado. Para desinstalar sem a pergunta, acrescente --yes.";
      break;
  }
  return text;
}

}  // namespace quarnel
