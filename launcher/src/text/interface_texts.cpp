/*
 * Looks up interface text in four constant tables, each row holding a Portuguese and an English
 * string. A caller's enum value is cast to an index, the table yields the row, and pick chooses
 * the column by language. Nothing ties a row to its enumerator except position, so an enum and its
 * table must be edited together and in the same order. The status of an update run takes two
 * steps: activity_of turns it into an Activity, which activity_text then looks up. The views
 * returned point at string literals, so callers may keep them for the life of the program.
 */
#include "text/interface_texts.h"

#include <array>

namespace quarnel {
namespace {

struct Pair {
  std::string_view pt;
  std::string_view en;
};

// English is the only value tested for, so Portuguese serves as the fallback for every other value
// of Lang.
std::string_view pick(const Pair& pair, Lang lang) { return lang == Lang::en ? pair.en : pair.pt; }

// Rows follow the order of TextKey: Files is enumerator 19, so row 19 holds "arquivos". Swapping
// two rows still compiles and shows the wrong text. With a row too few, the array's last element
// would be a pair of empty views; a row too many does not compile.
constexpr std::array<Pair, 25> kTexts = {{
    {"Pronto para jogar", "Ready to play"},
    {"Discord", "Discord"},
    {"Site", "Site"},
    {"Wiki", "Wiki"},
    {"Conta", "Account"},
    {"Notícias", "News"},
    {"do Discord e do site", "from Discord and the website"},
    {"Configurações", "Settings"},
    {"Fechar", "Close"},
    {"Minimizar", "Minimize"},
    {"Pasta do jogo", "Game folder"},
    {"Abrir pasta", "Open folder"},
    {"Verificar arquivos", "Verify files"},
    {"Confere cada arquivo do jogo e baixa de novo só o que estiver errado.",
     "Checks every game file and downloads again only what is wrong."},
    {"Conferindo e consertando os arquivos...", "Checking and repairing the files..."},
    {"Limpar cache de download", "Clear download cache"},
    {"Fechar o launcher ao jogar", "Close the launcher when the game starts"},
    {"Idioma", "Language"},
    {"Versão do launcher", "Launcher version"},
    {"arquivos", "files"},
    {"Tudo em dia", "All up to date"},
    {"Abrir no site", "Open on the website"},
    {"Voltar", "Back"},
    {"Nenhuma novidade por enquanto.", "No news yet."},
    {"Libere espaço no disco ou escolha outra pasta.",
     "Free some disk space or pick another folder."},
}};

// Rows follow Activity. The last one, for StartingGame, is reached only by naming that activity
// directly, since activity_of does not return it.
constexpr std::array<Pair, 9> kActivities = {{
    {"Procurando atualizações...", "Looking for updates..."},
    {"Conferindo os arquivos do jogo...", "Checking the game files..."},
    {"Conferindo e consertando os arquivos...", "Checking and repairing the files..."},
    {"Baixando atualização...", "Downloading the update..."},
    {"Instalando os arquivos...", "Installing the files..."},
    {"Nova versão do launcher pronta. Ela entra na próxima vez que abrir.",
     "A new launcher version is ready. It starts next time you open it."},
    {"O jogo está atualizado.", "The game is up to date."},
    {"Atualização instalada.", "Update installed."},
    {"Abrindo o jogo...", "Starting the game..."},
}};

constexpr std::array<Pair, 5> kTags = {{
    {"ATUALIZAÇÃO", "UPDATE"},
    {"NOTÍCIA", "NEWS"},
    {"EVENTO", "EVENT"},
    {"MANUTENÇÃO", "MAINTENANCE"},
    {"AVISO", "NOTICE"},
}};

// Rows follow FixedText. "de" and "of" are the joining word that progress_text puts between two
// sizes, so they carry no spaces of their own.
constexpr std::array<Pair, 12> kFixed = {{
    {"Carregando...", "Loading..."},
    {"Não foi possível carregar as novidades agora. Você pode jogar normalmente.",
     "The latest news could not be loaded now. You can still play."},
    {"Sem conexão com o site. Mostrando a última cópia salva.",
     "Cannot reach the website. Showing the last saved copy."},
    {"Cliente principal", "Main client"},
    {"Cliente Unity (beta)", "Unity client (beta)"},
    {"Usar o cliente principal", "Use the main client"},
    {"Tentar de novo", "Try again"},
    {"Jogar assim mesmo", "Play anyway"},
    {"Jogar", "Play"},
    {"de", "of"},
    {"Aguardando o servidor...", "Waiting for the server..."},
    {"Não foi possível carregar as novidades agora.", "The latest news could not be loaded now."},
}};

}  // namespace

// The at call checks the index, so a key beyond the last row throws std::out_of_range instead of
// reading past the table.
std::string_view text(TextKey key, Lang lang) {
  return pick(kTexts.at(static_cast<std::size_t>(key)), lang);
}

std::string_view activity_text(Activity activity, Lang lang) {
  return pick(kActivities.at(static_cast<std::size_t>(activity)), lang);
}

// Builds a new string because the path sits in the middle of the sentence, which a fixed table row
// could not hold.
std::string waiting_for_file_text(std::string_view path, Lang lang) {
  if (lang == Lang::en)
    return "Waiting for " + std::string(path) + ": another program has it open.";
  return "Esperando por " + std::string(path) + ": outro programa está com ele aberto.";
}

// Maps by name and not by number, so the two enums may be ordered differently without harm.
Activity activity_of(RunStatus status) {
  switch (status) {
    case RunStatus::CheckingUpdates:
      return Activity::CheckingUpdates;
    case RunStatus::CheckingFiles:
      return Activity::CheckingFiles;
    case RunStatus::Repairing:
      return Activity::Repairing;
    case RunStatus::Downloading:
      return Activity::Downloading;
    case RunStatus::Installing:
      return Activity::Installing;
    case RunStatus::LauncherReady:
      return Activity::LauncherReady;
    case RunStatus::UpToDate:
      return Activity::UpToDate;
    case RunStatus::UpdateInstalled:
      return Activity::UpdateInstalled;
  }
  // Reached only by a value that none of the cases names; the switch has no default, which lets a
  // compiler warn when a new RunStatus is left out.
  return Activity::CheckingUpdates;
}

std::string_view tag_text(FeedTag tag, Lang lang) {
  return pick(kTags.at(static_cast<std::size_t>(tag)), lang);
}

std::string_view fixed_text(FixedText which, Lang lang) {
  return pick(kFixed.at(static_cast<std::size_t>(which)), lang);
}

std::string_view language_name(Lang lang) { return lang == Lang::en ? "English" : "Português"; }

}  // namespace quarnel
