/*
 * Supplies the setup window and the uninstall question with their text in Portuguese or English.
 * Fixed texts come from a table indexed by the number of a SetupText, while the message about a
 * launcher that ended early is assembled around its exit code.
 */
#include "text/setup_texts.h"

#include <array>

namespace quarnel {
namespace {

struct Pair {
  std::string_view pt;
  std::string_view en;
};

// The explicit numbers in SetupText are row positions here: NetworkFolder is 7, so the eighth row
// holds its text. In the last row each language's text is two adjacent literals that the compiler
// joins, so the comma after "Continuar?" is what separates Portuguese from English.
constexpr std::array<Pair, 13> kSetupTexts = {{
    {"Instalar Quarnel of Vormi", "Install Quarnel of Vormi"},
    {"Escolher pasta...", "Choose folder..."},
    {"Atalho na área de trabalho", "Desktop shortcut"},
    {"Atalho no menu Iniciar", "Start menu shortcut"},
    {"Instalar", "Install"},
    {"Instalando...", "Installing..."},
    {"Esta pasta pode exigir permissão de administrador. Prefira uma pasta sua.",
     "This folder may need administrator rights. A folder of your own is better."},
    {"Uma pasta de rede deixa o jogo lento. Prefira um disco do seu computador.",
     "A network folder makes the game slow. A disk of your computer is better."},
    {"Essa pasta já tem outros arquivos. Escolha uma pasta vazia ou nova.",
     "That folder already has other files. Choose an empty or new folder."},
    {"Escolha uma pasta de verdade, por exemplo uma pasta nova no seu disco.",
     "Choose a real folder, for example a new folder on your disk."},
    {"Conferindo o tamanho da instalação...", "Checking the size of the install..."},
    {"Desinstalar Quarnel of Vormi", "Uninstall Quarnel of Vormi"},
    {"Os arquivos do jogo e o launcher serão apagados. Seus próprios arquivos na pasta ficam. "
     "Continuar?",
     "The game files and the launcher will be deleted. Your own files in the folder stay. "
     "Continue?"},
}};

}  // namespace

// A number past the last row throws std::out_of_range through at. The view returned refers to a
// literal and does not expire.
std::string_view setup_text(SetupText id, Lang lang) {
  const Pair& pair = kSetupTexts.at(static_cast<std::size_t>(id));
  return lang == Lang::en ? pair.en : pair.pt;
}

std::string launcher_ended_text(int exit_code, Lang lang) {
  // Converted as a signed number, so a negative exit code keeps its minus sign in the message.
  const std::string code = std::to_string(exit_code);
  if (lang == Lang::en) {
    return "The installed launcher closed before its window opened (exit code " + code +
           "). Start it from the game folder, or install again.";
  }
  return "O launcher instalado fechou antes de abrir a janela (código de saída " + code +
         "). Abra-o pela pasta do jogo ou instale de novo.";
}

}  // namespace quarnel
