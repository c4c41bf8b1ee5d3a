/*
 * Runs vsftpd for FTP tests. Start() needs the test account, opens the path to the login folder
 * and gives that folder to the account. When tls is set, it makes a self-signed certificate once.
 * It then writes vsftpd.conf, launches vsftpd in the foreground and waits for the loopback port,
 * which is chosen on the first Start() and kept.
 */
#include "support/VsftpdServer.h"

#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

namespace quorvel::test {

VsftpdServer::VsftpdServer(std::filesystem::path folder, VsftpdOptions options)
    : dir_(folder / "vsftpd"), root_(folder / "ftp-root"), options_(options) {
  // secure_chroot_dir in the configuration points at this empty folder.
  std::filesystem::create_directories(dir_ / "empty");
  std::filesystem::create_directories(root_);
}

bool VsftpdServer::Start() {
  if (!account_.ok()) {
    error_ = account_.error();
    return false;
  }
  std::error_code ec;
  // Adds the others search bit to root_ and to each parent below /tmp, for example ftp-root and
  // then quorvel-test-ab12; /tmp itself is left as it is, and no group bits are added here.
  for (std::filesystem::path up = root_; up != "/tmp" && up.has_parent_path() && up != up.parent_path();
       up = up.parent_path()) {
    std::filesystem::permissions(up, std::filesystem::perms::others_exec, std::filesystem::perm_options::add, ec);
  }
  if (chown(root_.c_str(), account_.uid(), account_.gid()) != 0) {
    error_ = "chown of the login folder failed";
    return false;
  }
  const std::filesystem::path cert = dir_ / "cert.pem";
  const std::filesystem::path key = dir_ / "key.pem";
  // The certificate is made only when tls is set and cert.pem is missing; -nodes leaves the key
  // unencrypted so vsftpd can load it without a pass phrase.
  if (options_.tls && !std::filesystem::exists(cert) &&
      !RunShell("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
                "/CN=127.0.0.1 -keyout '" + key.string() + "' -out '" + cert.string() + "'")) {
    error_ = "openssl could not make the test certificate";
    return false;
  }
  if (port_ == 0) port_ = FreeLoopbackPort();
  const std::filesystem::path config = dir_ / "vsftpd.conf";
  std::ofstream out(config, std::ios::trunc);
  // local_umask=077 gives uploaded files owner-only modes, background=NO keeps vsftpd under
  // process_, and pasv_address makes passive replies name the loopback address.
  out << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << port_ << "\n"
      << "background=NO\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=077\n"
      << "local_root=" << root_.string() << "\n"
      << "pam_service_name=vsftpd\nuserlist_enable=NO\n"
      << "secure_chroot_dir=" << (dir_ / "empty").string() << "\n"
      // Containers often forbid the namespaces and seccomp filters vsftpd would set up.
      << "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
      << "ascii_upload_enable=YES\nascii_download_enable=YES\n"
      << "pasv_enable=YES\npasv_address=127.0.0.1\n"
      << "xferlog_enable=YES\nlog_ftp_protocol=YES\nvsftpd_log_file=" << (dir_ / "vsftpd.log").string() << "\n";
  // require_ssl_reuse=NO lets data connections start fresh TLS sessions instead of resuming the
  // control connection's session.
  if (options_.tls) {
    out << "ssl_enable=YES\nrsa_cert_file=" << cert.string() << "\nrsa_private_key_file=" << key.string() << "\n"
        << "force_local_logins_ssl=YES\nforce_local_data_ssl=YES\nallow_anon_ssl=NO\nrequire_ssl_reuse=NO\n";
  }
  out.close();
  if (!process_.Start({"/usr/sbin/vsftpd", config.string()}, (dir_ / "vsftpd.out").string())) {
    error_ = "cannot start /usr/sbin/vsftpd";
    return false;
  }
  // On timeout the error carries vsftpd.out, and Stop() ends the process so it does not outlive
  // the failed start.
  if (!WaitForPort(port_, 10000)) {
    error_ = "vsftpd did not listen on port " + std::to_string(port_) + ":\n" + ReadFileBytes(dir_ / "vsftpd.out");
    Stop();
    return false;
  }
  return true;
}

std::string VsftpdServer::Location(const std::string& path) const {
  std::string location = "ftp://127.0.0.1:" + std::to_string(port_);
  if (!path.empty()) location += "/" + path;
  return location;
}

std::string VsftpdServer::Log() const { return ReadFileBytes(dir_ / "vsftpd.log"); }

}  // namespace quorvel::test
