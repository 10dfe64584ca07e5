#include "text/error_text.h"

#include "text/formatters.h"

namespace quarnel {
namespace {

using Kind = UpdateError::Kind;

using Cause = UpdateError::Cause;

// Whole mebibytes: the launcher's bounds are.
std::string mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The words in parentheses. What the launcher itself found is said in the player's language;
// any other detail stays as the system or the server gave it.
std::string portuguese_detail(const UpdateError& e) {
  switch (e.cause) {
    case Cause::config_too_large:
      return "o launcher.json tem mais de " + mebibytes(e.first);
    case Cause::list_too_large:
      return "a lista de atualização tem mais de " + mebibytes(e.first);
    case Cause::insecure_redirect:
      return "o servidor redirecionou para um endereço que não é https";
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

std::string english_detail(const UpdateError& e) {
  switch (e.cause) {
    case Cause::config_too_large:
      return "launcher.json is larger than " + mebibytes(e.first);
    case Cause::list_too_large:
      return "the update list is larger than " + mebibytes(e.first);
    case Cause::insecure_redirect:
      return "the server redirected to an address that is not https";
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
std::string portuguese_disk(const UpdateError& e) {
  switch (e.cause) {
    case Cause::folder_busy:
      return "Outro launcher está atualizando esta pasta do jogo. Espere ele terminar e tente de "
             "novo. (" +
             e.text + ")";
    case Cause::file_held:
      if (e.holders.empty()) {
        return "O arquivo " + e.path +
               " está aberto em outro programa, então nada foi mudado. Feche o jogo e os "
               "programas que possam estar usando o arquivo e tente de novo. (" +
               e.text + ")";
      }
      return "O arquivo " + e.path + " está aberto em outro programa (" + e.holders +
             "), então nada foi mudado. Feche esse programa e tente de novo. (" + e.text + ")";
    case Cause::data_folder_gone:
      return "A pasta de dados do launcher (.quarnel_launcher) foi apagada durante a "
             "atualização. Tente de novo. (" +
             e.text + ")";
    case Cause::cannot_start:
      return "O sistema não conseguiu iniciar o programa " + e.path + ". (" + e.text + ")";
    case Cause::none:
    case Cause::stopped:
    case Cause::config_too_large:
    case Cause::list_too_large:
    case Cause::insecure_redirect:
      break;
  }
  return "Erro com arquivos no disco. Confira o espaço livre. (" + e.text + ")";
}

std::string english_disk(const UpdateError& e) {
  switch (e.cause) {
    case Cause::folder_busy:
      return "Another launcher is updating this game folder. Wait until it finishes, then try "
             "again. (" +
             e.text + ")";
    case Cause::file_held:
      if (e.holders.empty()) {
        return "The file " + e.path +
               " is open in another program, so nothing was changed. Close the game and any "
               "program that may be using the file, then try again. (" +
               e.text + ")";
      }
      return "The file " + e.path + " is open in another program (" + e.holders +
             "), so nothing was changed. Close that program, then try again. (" + e.text + ")";
    case Cause::data_folder_gone:
      return "The launcher's data folder (.quarnel_launcher) was deleted while the update was "
             "running. Try again. (" +
             e.text + ")";
    case Cause::cannot_start:
      return "The system could not start the program " + e.path + ". (" + e.text + ")";
    case Cause::none:
    case Cause::stopped:
    case Cause::config_too_large:
    case Cause::list_too_large:
    case Cause::insecure_redirect:
      break;
  }
  return "Disk error. Check the free space. (" + e.text + ")";
}

std::string portuguese(const UpdateError& e) {
  switch (e.kind) {
    case Kind::Network:
      return "Não foi possível falar com o servidor de atualização. Confira a internet e tente "
             "de novo. (" +
             portuguese_detail(e) + ")";
    case Kind::Http:
      return "O servidor de atualização respondeu com erro (HTTP " + std::to_string(e.status) +
             "). Tente de novo em alguns minutos.";
    case Kind::NotPublished:
      return "O cliente Unity ainda não foi publicado. Use o cliente principal.";
    case Kind::BadSignature:
      return "A assinatura da atualização não confere. Nada foi instalado.";
    case Kind::BadList:
      return "A lista de atualização é inválida. Nada foi instalado. (" + portuguese_detail(e) +
             ")";
    case Kind::Older:
      return "A atualização do servidor (" + std::to_string(e.first) +
             ") é mais velha que a sua (" + std::to_string(e.second) + "). Nada foi mudado.";
    case Kind::Corrupt:
      return "O arquivo " + e.path + " veio corrompido. Nada foi instalado. Tente de novo.";
    case Kind::Download:
      return "Falha ao baixar " + e.path + ". Tente de novo. O que já veio não se perde. (" +
             portuguese_detail(e) + ")";
    case Kind::InstallFailed:
      return "Não foi possível instalar os arquivos. Os antigos foram devolvidos. Feche o jogo e "
             "tente de novo. (" +
             e.text + ")";
    case Kind::RollbackFailed:
      return "A instalação falhou e os arquivos antigos não voltaram todos. Abra o launcher de "
             "novo para consertar. (" +
             e.text + ")";
    case Kind::Config:
      return "Configuração do launcher inválida (launcher.json). Baixe o jogo de novo no site. (" +
             portuguese_detail(e) + ")";
    case Kind::GameMissing:
      return "O programa do jogo (" + e.path +
             ") não está na pasta. Atualize ou baixe o jogo de novo.";
    case Kind::Disk:
      return portuguese_disk(e);
    case Kind::NoSpace:
      return "Falta espaço em disco: precisa de " + size_text(e.first, Lang::pt) + ", tem " +
             size_text(e.second, Lang::pt) + ". Libere espaço no disco ou escolha outra pasta.";
    case Kind::DevUnity:
      return "O cliente Unity publicado é uma versão de desenvolvimento, sem a chave do cliente, e "
             "não é oferecido aos jogadores. Nada foi instalado. Use o cliente principal.";
  }
  return {};
}

std::string english(const UpdateError& e) {
  switch (e.kind) {
    case Kind::Network:
      return "Could not reach the update server. Check your internet and try again. (" +
             english_detail(e) + ")";
    case Kind::Http:
      return "The update server answered with an error (HTTP " + std::to_string(e.status) +
             "). Try again in a few minutes.";
    case Kind::NotPublished:
      return "The Unity client has not been published yet. Use the main client.";
    case Kind::BadSignature:
      return "The update signature does not match. Nothing was installed.";
    case Kind::BadList:
      return "The update list is invalid. Nothing was installed. (" + english_detail(e) + ")";
    case Kind::Older:
      return "The server update (" + std::to_string(e.first) + ") is older than yours (" +
             std::to_string(e.second) + "). Nothing was changed.";
    case Kind::Corrupt:
      return "The file " + e.path + " arrived damaged. Nothing was installed. Try again.";
    case Kind::Download:
      return "Could not download " + e.path + ". Try again. What already arrived is kept. (" +
             english_detail(e) + ")";
    case Kind::InstallFailed:
      return "Could not install the files. The old ones were put back. Close the game and try "
             "again. (" +
             e.text + ")";
    case Kind::RollbackFailed:
      return "The install failed and not every old file came back. Open the launcher again to "
             "repair it. (" +
             e.text + ")";
    case Kind::Config:
      return "The launcher settings (launcher.json) are invalid. Download the game again from "
             "the website. (" +
             english_detail(e) + ")";
    case Kind::GameMissing:
      return "The game program (" + e.path +
             ") is not in the folder. Update or download the game again.";
    case Kind::Disk:
      return english_disk(e);
    case Kind::NoSpace:
      return "Not enough disk space: " + size_text(e.first, Lang::en) + " needed, " +
             size_text(e.second, Lang::en) + " free. Free some disk space or pick another folder.";
    case Kind::DevUnity:
      return "The published Unity client is a development build without the client key and is "
             "not offered to players. Nothing was installed. Use the main client.";
  }
  return {};
}

}  // namespace

std::string error_text(const UpdateError& error, Lang lang) {
  return lang == Lang::en ? english(error) : portuguese(error);
}

}  // namespace quarnel
