// placeholder: replaced by the heartbeat
