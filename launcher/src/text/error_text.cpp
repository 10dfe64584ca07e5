/*
 * Turns an update error into one message for the player, in Portuguese or English. The kind of
 * error picks the sentence, and disk errors are divided further by their cause. For network, list,
 * download and configuration errors the cause may also replace the words in parentheses with a
 * translated explanation. Both language versions are built before one is chosen, so a message must
 * be able to format its fields in either language.
 */
#include "text/error_text.h"

#include "text/formatters.h"

namespace quarnel {
namespace {

using Kind = UpdateError::Kind;

using Cause = UpdateError::Cause;

// One text in the player's language, from its Portuguese and English versions.
std::string in(Lang lang, std::string pt, std::string en) {
  // The texts are taken by value so that the chosen one can be moved out. English needs an exact
  // match; any other value gets Portuguese.
  return lang == Lang::en ? std::move(en) : std::move(pt);
}

// Whole mebibytes: the launcher's bounds are.
std::string mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The words in parentheses. What the launcher itself found is said in the player's language;
// any other detail stays as the system or the server gave it.
std::string detail(const UpdateError& e, Lang lang) {
  // For the two size causes `first` is the limit in bytes, not the size that was found: 4194304 is
  // shown as "4 MiB". The shift drops any remainder.
  switch (e.cause) {
    case Cause::config_too_large:
      return in(lang, "o launcher.json tem mais de " + mebibytes(e.first),
                "launcher.json is larger than " + mebibytes(e.first));
    case Cause::list_too_large:
      return in(lang, "a lista de atualização tem mais de " + mebibytes(e.first),
                "the update list is larger than " + mebibytes(e.first));
    case Cause::insecure_redirect:
      return in(lang, "o servidor redirecionou para um endereço que não é https",
                "the server redirected to an address that is not https");
    // These causes have no wording of their own here and use the error's text. Naming them instead
    // of using a default lets the compiler warn when a new cause is not handled.
    case Cause::none:
    case Cause::folder_busy:
    case Cause::stopped:
    case Cause::file_held:
    case Cause::data_folder_gone:
    case Cause::cannot_start:
      break;
  }
  return e.text;
}

// The Disk errors whose cause the player can act on get a headline of their own.
std::string disk_text(const UpdateError& e, Lang lang) {
  // Each cause handled here tells the player what to do or what failed, and keeps the raw text in
  // parentheses. Which fields are read depends on the cause: `path` for a held file or a failed
  // start, `holders` only for a held file.
  switch (e.cause) {
    case Cause::folder_busy:
      return in(lang,
                "Outro launcher está atualizando esta pasta do jogo. Espere ele terminar e tente "
                "de novo. (" +
                    e.text + ")",
                "Another launcher is updating this game folder. Wait until it finishes, then "
                "try again. (" +
                    e.text + ")");
    case Cause::file_held:
      // Without the names of the holders the advice has to be broad: close the game and any
      // program that may use the file. With them the message names the program to close.
      if (e.holders.empty()) {
        return in(lang,
                  "O arquivo " + e.path +
                      " está aberto em outro programa, então nada foi mudado. Feche o jogo e os "
                      "programas que possam estar usando o arquivo e tente de novo. (" +
                      e.text + ")",
                  "The file " + e.path +
                      " is open in another program, so nothing was changed. Close the game and "
                      "any program that may be using the file, then try again. (" +
                      e.text + ")");
      }
      return in(
          lang,
          "O arquivo " + e.path + " está aberto em outro programa (" + e.holders +
              "), então nada foi mudado. Feche esse programa e tente de novo. (" + e.text + ")",
          "The file " + e.path + " is open in another program (" + e.holders +
              "), so nothing was changed. Close that program, then try again. (" + e.text + ")");
    case Cause::data_folder_gone:
      return in(lang,
                "A pasta de dados do launcher (.quarnel_launcher) foi apagada durante a "
                "atualização. Tente de novo. (" +
                    e.text + ")",
                "The launcher's data folder (.quarnel_launcher) was deleted while the update "
                "was running. Try again. (" +
                    e.text + ")");
    // Here `path` is the program that did not start, not a file being updated.
    case Cause::cannot_start:
      return in(lang, "O sistema não conseguiu iniciar o programa " + e.path + ". (" + e.text + ")",
                "The system could not start the program " + e.path + ". (" + e.text + ")");
    // These causes get the general disk message below, the same as a disk error with no cause.
    case Cause::none:
    case Cause::stopped:
    case Cause::config_too_large:
    case Cause::list_too_large:
    case Cause::insecure_redirect:
      break;
  }
  // The advice about free space is only a hint here. A known shortage has its own kind, which
  // gives the amounts.
  return in(lang, "Erro com arquivos no disco. Confira o espaço livre. (" + e.text + ")",
            "Disk error. Check the free space. (" + e.text + ")");
}

}  // namespace

std::string error_text(const UpdateError& e, Lang lang) {
  // There is no default, so the compiler can point out a kind that lacks a message. A new kind
  // needs both languages, and should use `detail` if its cause can be one of the translated ones.
  switch (e.kind) {
    case Kind::Network:
      // With the insecure redirect cause the parentheses explain the redirect in the player's
      // language; otherwise they hold the text that came with the error.
      return in(lang,
                "Não foi possível falar com o servidor de atualização. Confira a internet e "
                "tente de novo. (" +
                    detail(e, lang) + ")",
                "Could not reach the update server. Check your internet and try again. (" +
                    detail(e, lang) + ")");
    // Only the status number is shown, "(HTTP 503)" for example. The error's text is left out.
    case Kind::Http:
      return in(lang,
                "O servidor de atualização respondeu com erro (HTTP " + std::to_string(e.status) +
                    "). Tente de novo em alguns minutos.",
                "The update server answered with an error (HTTP " + std::to_string(e.status) +
                    "). Try again in a few minutes.");
    // A fixed message that reads no field of the error; it points the player to the other client.
    case Kind::NotPublished:
      return in(lang, "O cliente Unity ainda não foi publicado. Use o cliente principal.",
                "The Unity client has not been published yet. Use the main client.");
    case Kind::BadSignature:
      return in(lang, "A assinatura da atualização não confere. Nada foi instalado.",
                "The update signature does not match. Nothing was installed.");
    // A list over the limit is explained through `detail`: with `first` at 1048576 the parentheses
    // say that the update list is larger than 1 MiB.
    case Kind::BadList:
      return in(lang,
                "A lista de atualização é inválida. Nada foi instalado. (" + detail(e, lang) + ")",
                "The update list is invalid. Nothing was installed. (" + detail(e, lang) + ")");
    // The order of the numbers carries the meaning: `first` is the server's and `second` is the
    // player's. With 41 and 42 the message says that the server update (41) is older than yours
    // (42).
    case Kind::Older:
      return in(lang,
                "A atualização do servidor (" + std::to_string(e.first) +
                    ") é mais velha que a sua (" + std::to_string(e.second) + "). Nada foi mudado.",
                "The server update (" + std::to_string(e.first) + ") is older than yours (" +
                    std::to_string(e.second) + "). Nothing was changed.");
    // Names the damaged file by `path` alone, without a detail in parentheses.
    case Kind::Corrupt:
      return in(lang,
                "O arquivo " + e.path + " veio corrompido. Nada foi instalado. Tente de novo.",
                "The file " + e.path + " arrived damaged. Nothing was installed. Try again.");
    case Kind::Download:
      return in(lang,
                "Falha ao baixar " + e.path + ". Tente de novo. O que já veio não se perde. (" +
                    detail(e, lang) + ")",
                "Could not download " + e.path + ". Try again. What already arrived is kept. (" +
                    detail(e, lang) + ")");
    // Uses the raw text directly, so a cause set on the error does not change the words. This
    // message promises that the old files are back; a failed restore must use the next kind
    // instead.
    case Kind::InstallFailed:
      return in(lang,
                "Não foi possível instalar os arquivos. Os antigos foram devolvidos. Feche o jogo "
                "e tente de novo. (" +
                    e.text + ")",
                "Could not install the files. The old ones were put back. Close the game and try "
                "again. (" +
                    e.text + ")");
    // Tells the player to open the launcher again, because the folder may hold a mix of old and
    // new files.
    case Kind::RollbackFailed:
      return in(lang,
                "A instalação falhou e os arquivos antigos não voltaram todos. Abra o launcher de "
                "novo para consertar. (" +
                    e.text + ")",
                "The install failed and not every old file came back. Open the launcher again to "
                "repair it. (" +
                    e.text + ")");
    // Also covers a launcher.json over the size limit, which `detail` words in the player's
    // language.
    case Kind::Config:
      return in(lang,
                "Configuração do launcher inválida (launcher.json). Baixe o jogo de novo no site. "
                "(" +
                    detail(e, lang) + ")",
                "The launcher settings (launcher.json) are invalid. Download the game again from "
                "the website. (" +
                    detail(e, lang) + ")");
    case Kind::GameMissing:
      return in(lang,
                "O programa do jogo (" + e.path +
                    ") não está na pasta. Atualize ou baixe o jogo de novo.",
                "The game program (" + e.path +
                    ") is not in the folder. Update or download the game again.");
    case Kind::Disk:
      return disk_text(e, lang);
    // `first` is the space needed and `second` the space free. Each version formats its sizes in
    // its own language, since both are built whatever `lang` is: 1500000 bytes become "1,5 MB" in
    // the Portuguese text and "1.5 MB" in the English one.
    case Kind::NoSpace:
      return in(lang,
                "Falta espaço em disco: precisa de " + size_text(e.first, Lang::pt) + ", tem " +
                    size_text(e.second, Lang::pt) +
                    ". Libere espaço no disco ou escolha outra pasta.",
                "Not enough disk space: " + size_text(e.first, Lang::en) + " needed, " +
                    size_text(e.second, Lang::en) +
                    " free. Free some disk space or pick another folder.");
    case Kind::DevUnity:
      return in(lang,
                "O cliente Unity publicado é uma versão de desenvolvimento, sem a chave do "
                "cliente, e não é oferecido aos jogadores. Nada foi instalado. Use o cliente "
                "principal.",
                "The published Unity client is a development build without the client key and "
                "is not offered to players. Nothing was installed. Use the main client.");
  }
  // Reached only when the kind holds a value outside the cases above; the message is then empty.
  return {};
}

}  // namespace quarnel
