/*
 * Composes the messages that explain why an uninstall removed nothing. Each begins with the
 * program's name, picks its wording by language and says outright that nothing was deleted. The
 * caller's folder, file and program names are inserted exactly as given.
 */
#include "text/uninstall_texts.h"

namespace quarnel {

std::string uninstall_refusal_text(UninstallRefusal refusal, std::string_view folder, Lang lang) {
  const bool en = lang == Lang::en;
  std::string text = "quarnel-launcher: ";
  // There is no default case: a value outside the three listed would leave just the
  // "quarnel-launcher: " prefix.
  switch (refusal) {
    case UninstallRefusal::NotAnInstallation:
      text += folder;
      text += en ? " is not a Quarnel of Vormi installation (it has no launcher.json and no "
                   ".quarnel_launcher folder). Nothing was removed."
                 : " não é uma instalação de Quarnel of Vormi (não tem launcher.json nem a pasta "
                   ".quarnel_launcher). Nada foi apagado.";
      break;
    // This is the one refusal that does not use the folder, since the question could not be shown
    // whichever folder was meant.
    case UninstallRefusal::CannotAsk:
      text += en ? "the uninstall question cannot be shown here (no display). Nothing was "
                   "removed. To uninstall without the question, add --yes."
                 : "a pergunta da desinstalação não pode ser mostrada aqui (sem tela). Nada foi "
                   "apagado. Para desinstalar sem a pergunta, acrescente --yes.";
      break;
    case UninstallRefusal::Busy:
      // Split in two because the folder falls mid-sentence in both languages; the first half
      // therefore ends with a space.
      text += en ? "another launcher is updating the game in "
                 : "outro launcher está atualizando o jogo em ";
      text += folder;
      text += en ? ". Nothing was removed; try again once it has finished."
                 : ". Nada foi apagado; tente de novo quando ele terminar.";
      break;
  }
  return text;
}

std::string uninstall_held_text(std::string_view file, std::string_view holders, Lang lang) {
  const bool en = lang == Lang::en;
  std::string text = "quarnel-launcher: ";
  text += file;
  text += en ? " is open in another program" : " está aberto em outro programa";
  // An empty list of holders drops the parentheses altogether, so the sentence runs straight on
  // from "another program" to the full stop.
  if (!holders.empty()) {
    text += " (";
    text += holders;
    text += ")";
  }
  text += en ? ". Nothing was removed; close it, then uninstall again."
             : ". Nada foi apagado; feche o programa e desinstale de novo.";
  return text;
}

}  // namespace quarnel
